/*
 * Puts a name into the `\\?\` form, choosing the prefix by the kind of name and checking the size
 * first, so that the buffer stays untouched on failure.
 */
#include "base/full_path.h"

#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

bool makeLongPath(const char16_t* name, char16_t* buffer, size_t size) {
  const size_t length = wideLength(name);
  if (length == 0) return false;
  // Built aside so that the buffer may be the name; no path is longer.
  if (size > kPathSize) size = kPathSize;
  char16_t result[kPathSize];
  if (isQualifiedPath(name)) {
    if (isDrivePath(name)) {
      // Four prefix characters plus the terminator: `C:\a`, 4 characters long, needs a size of at
      // least 9.
      if (length + 4 >= size) return false;
      copyBounded(result, u"\\\\?\\", kPathSize);
      appendBounded(result, name, kPathSize);
    } else {
      if (length + 6 >= size) return false;
      copyBounded(result, u"\\\\?\\UNC", kPathSize);
      // The name's first separator is dropped: `\\srv\x` becomes `\\?\UNC\srv\x`, 7 + 6 = 13
      // characters.
      appendBounded(result, name + 1, kPathSize);
    }
  } else {
    char16_t current[kPathSize];
    // One less than the array holds, leaving room for the separator added below.
    if (!currentDirectory(current, kPathSize - 1)) return false;
    if (isPathSeparator(name[0])) {
      // Rooted on the current drive.
      if (length + 6 >= size) return false;
      const char16_t drive[] = {current[0], current[1], 0};
      copyBounded(result, u"\\\\?\\", kPathSize);
      appendBounded(result, drive, kPathSize);
      appendBounded(result, name, kPathSize);
    } else {
      addTrailingSeparator(current, kPathSize);
      if (wideLength(current) + length + 4 >= size) return false;
      // Windows does not resolve `.` after `\\?\`, so a leading `.\` must go.
      if (name[0] == u'.' && isPathSeparator(name[1])) name += 2;
      copyBounded(result, u"\\\\?\\", kPathSize);
      appendBounded(result, current, kPathSize);
      appendBounded(result, name, kPathSize);
    }
  }
  copyBounded(buffer, result, size);
  return true;
}

}  // namespace vek
