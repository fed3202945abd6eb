/*
 * Tries to free a path that is taken only as the short alias of a long-named file. The file is
 * moved to a temporary name, a placeholder takes the alias, and the file moves back under its long
 * name. The order matters: the placeholder must still exist during the move back and is deleted
 * last.
 */
#include "extract/short_name.h"

#include "base/case_compare.h"
#include "base/format_text.h"
#include "base/wide_text.h"
#include "io/disk_file.h"
#include "io/file_system.h"
#include "io/native_win32.h"

namespace vek {

namespace {

// A free name "rtmpN" in the folder of `path`, N = 0, 123, 246, ...
bool freeTemporaryName(const char16_t* path, char16_t* buffer) {
  // Tries 82 names at most, the last being rtmp9963.
  for (int n = 0; n < 10000; n += 123) {
    char16_t name[32];
    formatText(name, 32, u"rtmp%d", n);
    copyBounded(buffer, path, kPathSize);
    replaceFileName(buffer, name, kPathSize);
    if (!exists(buffer)) return true;
  }
  return false;
}

}  // namespace

bool freeShortNameCollision(const char16_t* path) {
  wchar_t longPath[kPathSize];
  wchar_t shortPath[kPathSize];
  const DWORD longLength = GetLongPathNameW(asWide(path), longPath, kPathSize);
  // A result of kPathSize or more is the size needed, not a filled buffer.
  if (longLength == 0 || longLength >= kPathSize) return false;
  const DWORD shortLength = GetShortPathNameW(asWide(path), shortPath, kPathSize);
  if (shortLength == 0 || shortLength >= kPathSize) return false;
  const char16_t* longName = fileNamePart(reinterpret_cast<const char16_t*>(longPath));
  const char16_t* shortName = fileNamePart(reinterpret_cast<const char16_t*>(shortPath));
  if (*shortName == 0 || compareNoCase(shortName, longName) == 0) return false;
  // A path that uses the long name itself is a real collision and is left alone.
  if (compareNoCase(fileNamePart(path), shortName) != 0) return false;

  char16_t temporary[kPathSize];
  if (!freeTemporaryName(path, temporary)) return false;
  char16_t original[kPathSize];
  copyBounded(original, path, kPathSize);
  // The move back needs the long name, since path ends in the alias.
  replaceFileName(original, longName, kPathSize);
  if (!MoveFileW(asWide(original), asWide(temporary))) return false;
  // The placeholder holds the old alias, so the file gets a new one when
  // it moves back.
  DiskFile placeholder;
  placeholder.setReportErrors(false);
  const bool held = !exists(path) && placeholder.create(path, kCreateWriteOnly | kCreateShareRead);
  MoveFileW(asWide(temporary), asWide(original));
  if (held) placeholder.closeAndDelete();
  return true;
}

}  // namespace vek
