/*
 * Finds out whether extraction can write to the destination by trying it: make the folders, enter
 * the last one, create a file there. Each failure is sorted by its system error into one that
 * elevation may cure and one that it can't. The current directory stays changed afterwards, which
 * the probe's relative name relies on.
 */
#include "app/destination_probe_win32.h"

#include <windows.h>

#include "app/sfx_state.h"
#include "base/format_text.h"
#include "io/disk_file.h"
#include "io/file_system.h"

namespace vek {

namespace {

bool isDenied(DWORD error) { return error == ERROR_ACCESS_DENIED; }

// Created and, being destroyed unclosed, deleted at once.
bool probeFileCanBeMade(bool& elevationWouldHelp) {
  char16_t name[64];
  formatText(name, 64, u"__tmp_vek_sfx_access_check_%u", static_cast<unsigned>(GetTickCount()));
  DiskFile probe;
  if (probe.create(name, kOpenReadWrite | kCreateShareRead)) return true;
  if (isDenied(GetLastError())) elevationWouldHelp = true;
  return false;
}

}  // namespace

DestinationAccess probeDestination(const char16_t* destination) {
  bool elevationWouldHelp = false;
  if (!createParentDirs(destination, false)) {
    // Read at once, because the next system call may overwrite it.
    const DWORD error = GetLastError();
    if (isDenied(error) || error == ERROR_PATH_NOT_FOUND) elevationWouldHelp = true;
  }
  const bool entered = SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(destination)) != 0;
  if (!entered && isDenied(GetLastError())) elevationWouldHelp = true;
  // The elevated copy never answers NeedsElevation, as it has no higher rights to ask for.
  if (sfx.elevated) return entered ? Writable : Denied;
  if (entered && probeFileCanBeMade(elevationWouldHelp)) return Writable;
  return elevationWouldHelp ? NeedsElevation : Denied;
}

}  // namespace vek
