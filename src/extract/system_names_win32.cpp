/*
 * Recognizes an alias by comparing a path's last component with the long form Windows reports.
 */
#include "extract/system_names.h"

#include "base/archived_name.h"
#include "base/case_compare.h"
#include "base/path_names.h"
#include "io/native_win32.h"

namespace vek {

bool reachesDevice(const char16_t* name) { return namesDevice(name); }

bool reachedThroughAlias(const char16_t* path) {
  wchar_t longPath[kPathSize];
  const DWORD length = GetLongPathNameW(asWide(path), longPath, kPathSize);
  // Zero means the lookup failed; kPathSize or more, that longPath was too small.
  if (length == 0 || length >= kPathSize) return false;
  // A short folder name earlier in the path does not count, nor does case.
  return compareNoCase(fileNamePart(path), fileNamePart(reinterpret_cast<const char16_t*>(longPath))) != 0;
}

}  // namespace vek
