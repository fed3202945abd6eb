/*
 * Tests the folders of a path from the root down for links, and remembers the last link-free chain
 * so that the next path in the same folder skips that walk.
 */
#include "extract/link_guard.h"

#include <cstring>

#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

bool LinkGuard::crossesLink(const char16_t* path, size_t rootLength, bool includeLast) {
  const size_t length = wideLength(path);
  if (length >= kPathSize || rootLength >= length) return false;
  size_t folderEnd = length;
  while (folderEnd > rootLength && !isPathSeparator(path[folderEnd - 1])) folderEnd--;
  if (includeLast && isLink(path)) return true;
  if (folderEnd <= rootLength + 1) return false;
  const size_t foldersLength = folderEnd - 1;
  // A length cleared to 0 never matches, since `foldersLength` is greater than `rootLength` here.
  if (foldersLength == checkedLength_ && std::memcmp(checked_, path, foldersLength * sizeof(char16_t)) == 0) {
    return false;
  }
  char16_t prefix[kPathSize];
  std::memcpy(prefix, path, foldersLength * sizeof(char16_t));
  // With root `out` (3), `out\a\b\f` tests `out\a`, then `out\a\b`; a separator right at
  // `rootLength` is skipped, as the prefix there is the root itself.
  for (size_t i = rootLength; i <= foldersLength; i++) {
    if (i != foldersLength && !isPathSeparator(path[i])) continue;
    if (i == rootLength) continue;
    prefix[i] = 0;
    const bool link = isLink(prefix);
    prefix[i] = path[i];
    if (link) return true;
  }
  std::memcpy(checked_, path, foldersLength * sizeof(char16_t));
  checkedLength_ = foldersLength;
  return false;
}

}  // namespace vek
