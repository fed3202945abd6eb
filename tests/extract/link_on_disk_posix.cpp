/*
 * Answers questions about links through std::filesystem without following them, while the stream,
 * owner and short name functions are stubs with empty results.
 */
#include "link_on_disk.h"

namespace vek {

namespace fs = std::filesystem;

bool linkOnDisk(const fs::path& path) { return fs::is_symlink(fs::symlink_status(path)); }

// A failed read gives an empty path, hence an empty string.
std::string linkTargetOnDisk(const fs::path& path) {
  std::error_code error;
  return fs::read_symlink(path, error).generic_string();
}

bool plantLink(const fs::path& link, const fs::path& target) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}

std::string readStream(const fs::path&, const std::string&) { return ""; }
std::string ownerOf(const fs::path&) { return ""; }
void removeStream(const fs::path&, const std::string&) {}
std::string shortNameOf(const fs::path&) { return ""; }

}  // namespace vek
