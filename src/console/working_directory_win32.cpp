/*
 * Passes the UTF-16 path unconverted to SetCurrentDirectoryW; nonzero means success.
 */
#include <windows.h>

#include "console/working_directory.h"

namespace vek {

bool enterDirectory(const char16_t* path) {
  return SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(path)) != 0;
}

}  // namespace vek
