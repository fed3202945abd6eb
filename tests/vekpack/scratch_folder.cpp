/*
 * Gives each test a folder of its own under the system's temporary folder and removes it
 * afterwards. Relative names are taken as UTF-8 and resolved against that folder. The free
 * functions convert paths, read files whole and make repeatable test bytes.
 */
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace vek {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  static unsigned serial = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (;;) {
    const fs::path candidate =
        fs::temp_directory_path() / ("vekpack-test-" + std::to_string(now) + "-" + std::to_string(++serial));
    // create_directory returns false when the folder already exists, so the loop tries the next
    // serial number and never shares a folder.
    if (fs::create_directory(candidate)) {
      root_ = candidate;
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  // Read-only files would stop the removal on Windows.
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(root_, error)) {
    // Changing permissions through a link would affect its target, which may lie outside the
    // scratch folder.
    if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(root_, error);
}

fs::path ScratchFolder::path(const std::string& relative) const {
  if (relative.empty()) return root_;
  // Going through char8_t makes the bytes count as UTF-8 on Windows too, where plain char would
  // mean the local code page.
  return (root_ / fs::path(std::u8string(relative.begin(), relative.end()))).make_preferred();
}

std::string ScratchFolder::text(const std::string& relative) const { return utf8Of(path(relative)); }

void ScratchFolder::write(const std::string& relative, const std::string& contents) const {
  const fs::path file = path(relative);
  fs::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary);
  stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A fatal assertion here ends only this function, and the calling test continues.
  ASSERT_TRUE(stream.good()) << relative;
}

void ScratchFolder::makeFolder(const std::string& relative) const { fs::create_directories(path(relative)); }

std::string utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string readFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::string patternBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    // Equal seeds give equal bytes, and a longer run begins with the shorter one.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace vek
