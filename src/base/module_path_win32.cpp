#include "base/module_path.h"

#include <windows.h>

namespace vek {

void readModulePath(char16_t* buffer, size_t size) {
  DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer), static_cast<DWORD>(size));
  if (length >= size) length = 0;  // cut names are useless as paths
  buffer[length] = 0;
}

}  // namespace vek
