#include "base/windows_version.h"

#include <windows.h>

namespace vek {

uint32_t windowsVersion() {
  static bool known = false;
  static uint32_t version = 0;
  if (!known) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // A failed call leaves the platform unknown, which counts as old.
    GetVersionExW(&info);
    version = info.dwPlatformId == VER_PLATFORM_WIN32_NT
                  ? info.dwMajorVersion * 256 + info.dwMinorVersion
                  : 0x0501;
    known = true;
  }
  return version;
}

}  // namespace vek
