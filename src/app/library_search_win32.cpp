/*
 * Looks SetDllDirectoryW up at run time instead of linking to it, so a system without it skips the
 * step.
 */
#include "app/library_search.h"

#include <windows.h>

namespace vek {

void hardenLibrarySearch() {
  using SetDllDirectoryFn = BOOL(WINAPI*)(LPCWSTR);
  auto setDllDirectory = reinterpret_cast<SetDllDirectoryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "SetDllDirectoryW")));
  if (setDllDirectory) setDllDirectory(L"");
}

}  // namespace vek
