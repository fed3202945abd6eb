/*
 * Starts this module again through the "runas" verb and passes it what it needs by two routes.
 * Destination, password and Setup parameters go on the command line; the parent's command line and
 * shell folders go through a named memory section. The section must be filled before the copy
 * starts and stay open until the copy has answered. If the section can't be made, the copy is
 * started all the same, without a hand-off.
 */
#include "app/elevated_relaunch_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "app/elevated_parameters.h"
#include "app/handoff_block.h"
#include "app/sfx_state.h"
#include "app/shell_folders_win32.h"
#include "base/wide_text.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr int kHandshakePolls = 100;

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The section and its view while the copy starts; both null when there is
// no hand-off.
struct HandoffSection {
  HANDLE mapping = nullptr;
  HandoffBlock* view = nullptr;

  // Runs when relaunchElevated returns, on failure too. The name lives only while a handle or view
  // is open, so closing earlier could leave the copy nothing to find.
  ~HandoffSection() {
    if (view != nullptr) UnmapViewOfFile(view);
    if (mapping != nullptr) CloseHandle(mapping);
  }
};

// Fills the global block and not the section directly: the copy also reads sfx.handoff from this
// process's memory and accepts the section only if both agree. The block must therefore not change
// until the handshake.
void fillHandoff() {
  sfx.handoff.handshake = 0;
  copyBounded(sfx.handoff.parentCommandLine, reinterpret_cast<const char16_t*>(GetCommandLineW()), 8192);
  readShellFolder(CSIDL_STARTUP, sfx.handoff.startupFolder);
  readShellFolder(CSIDL_PROGRAMS, sfx.handoff.programsFolder);
  readShellFolder(CSIDL_DESKTOPDIRECTORY, sfx.handoff.desktopFolder);
}

// A section of that name made by someone else is closed untouched: the copy
// must not be told anything through it.
void publishHandoff(HandoffSection& section) {
  section.mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0,
                                       sizeof(HandoffBlock), wide(kHandoffMappingName));
  if (section.mapping == nullptr) return;
  // For a name already in use the call still succeeds and returns a handle to the existing
  // section; only the last error tells, so it is checked before any other call.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(section.mapping);
    section.mapping = nullptr;
    return;
  }
  fillHandoff();
  section.view = static_cast<HandoffBlock*>(MapViewOfFile(section.mapping, FILE_MAP_WRITE, 0, 0, sizeof(HandoffBlock)));
  if (section.view != nullptr) std::memcpy(section.view, &sfx.handoff, sizeof(HandoffBlock));
}

bool startCopy(const char16_t* parameters, HWND owner, HANDLE* process) {
  wchar_t module[kPathSize];
  const DWORD length = GetModuleFileNameW(nullptr, module, kPathSize);
  // A path that doesn't fit is cut and reported with the full buffer size, so both zero and
  // kPathSize mean there is no usable name.
  if (length == 0 || length >= kPathSize) return false;
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // Asks for the process handle, which the caller needs for waiting and then owns.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = owner;
  info.lpVerb = L"runas";
  info.lpFile = module;
  info.lpParameters = wide(parameters);
  // The copy starts in the current directory, so relative names keep their meaning.
  info.lpDirectory = L".";
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return false;
  *process = info.hProcess;
  return true;
}

// The copy sets the handshake once it has read the block; a copy that never
// does costs about ten seconds.
void waitForHandshake(const HandoffBlock* view) {
  for (int poll = 0; poll < kHandshakePolls; ++poll) {
    // The other process changes this byte, so volatile forces a fresh read on each poll.
    if (static_cast<const volatile uint8_t&>(view->handshake) != 0) return;
    Sleep(100);
  }
}

}  // namespace

bool relaunchElevated(const char16_t* destination, void* ownerWindow) {
  char16_t password[128];
  char16_t parameters[kElevatedParameterSize];
  sfx.knownPassword.getText(password, 128);
  formatElevatedParameters(destination, password, sfx.setupArgs, parameters);

  HandoffSection section;
  publishHandoff(section);
  HANDLE process = nullptr;
  const bool started = startCopy(parameters, static_cast<HWND>(ownerWindow), &process);
  // Both texts hold the password and are wiped before the result is looked at, so a failed start
  // clears them too.
  wipeMemory(password, sizeof password);
  wipeMemory(parameters, sizeof parameters);
  if (!started) return false;
  // A start can succeed without giving a process handle; then there is nothing to wait for and
  // sfx.elevatedChild stays as it was.
  if (process != nullptr) {
    WaitForInputIdle(process, 10000);
    if (section.view != nullptr) waitForHandshake(section.view);
    // The handle is not closed here: it passes to sfx for later use.
    sfx.elevatedChild = reinterpret_cast<ProcessHandle>(process);
  }
  return true;
}

}  // namespace vek
