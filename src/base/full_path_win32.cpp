/*
 * Lets Windows join and resolve names, and gives a name it refuses a second try in the `\\?\`
 * form.
 */
#include "base/full_path.h"

#include <windows.h>

#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

bool currentDirectory(char16_t* buffer, size_t size) {
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(size), reinterpret_cast<wchar_t*>(buffer));
  // For a buffer that is too small the call returns the size needed, terminator included, so the
  // comparison catches it.
  return length != 0 && length < size;
}

void fullPathName(const char16_t* name, char16_t* buffer, size_t size) {
  if (name == nullptr || name[0] == 0) {
    copyBounded(buffer, nullptr, size);
    return;
  }
  wchar_t full[kPathSize];
  DWORD length = GetFullPathNameW(reinterpret_cast<const wchar_t*>(name), kPathSize, full, nullptr);
  char16_t longName[kPathSize];
  // A result above kPathSize is the size needed, not a length, and leads to the retry as a failure
  // does.
  if ((length == 0 || length > kPathSize) && makeLongPath(name, longName, kPathSize)) {
    length = GetFullPathNameW(reinterpret_cast<const wchar_t*>(longName), kPathSize, full, nullptr);
  }
  if (length == 0 || length >= kPathSize) {
    // When both are the same buffer, it already holds the unchanged name.
    if (buffer != name) copyBounded(buffer, name, size);
    return;
  }
  copyBounded(buffer, reinterpret_cast<const char16_t*>(full), size);
}

}  // namespace vek
