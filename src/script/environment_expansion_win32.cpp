/*
 * Leaves the expansion to a single system call.
 */
#include <windows.h>

#include "script/environment_expansion.h"

namespace vek {

bool expandEnvironment(const char16_t* text, char16_t* buffer, size_t size) {
  const DWORD needed = ExpandEnvironmentStringsW(reinterpret_cast<const wchar_t*>(text),
                                                 reinterpret_cast<wchar_t*>(buffer),
                                                 static_cast<DWORD>(size));
  // The call returns the size it needs, terminator included, or 0 when it fails.
  return needed != 0 && needed <= size;
}

}  // namespace vek
