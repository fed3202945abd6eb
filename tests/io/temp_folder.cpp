/*
 * Makes a uniquely named folder for a test, lets the test create and inspect entries in it through
 * the standard library, and removes the tree in the destructor. The root is kept with backslashes;
 * fsPath turns them into slashes just before each library call.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace vek {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static unsigned serial = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (;;) {
    const fs::path candidate = fs::temp_directory_path() /
                               ("vek-extract-" + std::to_string(now) + "-" + std::to_string(++serial));
    // create_directory returns false when a folder of that name already exists, so the loop then
    // tries the next serial; other failures throw.
    if (fs::create_directory(candidate)) {
      root_ = candidate.u16string();
      break;
    }
  }
  for (char16_t& c : root_) {
    if (c == u'/') c = u'\\';
  }
}

TempFolder::~TempFolder() { removeTree(root_); }

std::u16string TempFolder::path(const std::u16string& relative) const {
  return relative.empty() ? root_ : root_ + u'\\' + relative;
}

fs::path TempFolder::fsPath(const std::u16string& relative) const {
  std::u16string name = path(relative);
  for (char16_t& c : name) {
    if (c == u'\\') c = u'/';
  }
  return fs::path(name);
}

void TempFolder::makeFile(const std::u16string& relative, const std::string& contents) const {
  std::ofstream file(fsPath(relative), std::ios::binary);
  file << contents;
  // A fatal assertion returns from this helper only; the calling test is marked as failed but runs
  // on.
  ASSERT_TRUE(file.good());
}

void TempFolder::makeFolder(const std::u16string& relative) const {
  fs::create_directories(fsPath(relative));
}

bool TempFolder::isFile(const std::u16string& relative) const {
  return fs::is_regular_file(fsPath(relative));
}

bool TempFolder::isFolder(const std::u16string& relative) const {
  return fs::is_directory(fsPath(relative));
}

bool TempFolder::exists(const std::u16string& relative) const {
  std::error_code error;
  // Links are not followed, so a dangling link still exists; with the error code a failure reads
  // as false instead of throwing.
  return fs::exists(fs::symlink_status(fsPath(relative), error));
}

bool TempFolder::isWritable(const std::u16string& relative) const {
  const fs::perms perms = fs::status(fsPath(relative)).permissions();
  return (perms & fs::perms::owner_write) != fs::perms::none;
}

std::string TempFolder::contents(const std::u16string& relative) const {
  std::ifstream file(fsPath(relative), std::ios::binary);
  if (!file) return "(missing)";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace vek
