/*
 * Starts a program through the Windows shell and hands its caller the process handle, which then
 * travels as an integer ProcessHandle through waiting, exit code and closing. The two window
 * functions work as a pair around such a wait.
 */
#include <windows.h>
#include <shellapi.h>

#include "app/installer_program.h"

namespace vek {

// "setup.exe/S": a switch may follow the program without a blank.
const bool kSlashStartsParameters = true;

namespace {

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

HANDLE handleOf(ProcessHandle process) { return reinterpret_cast<HANDLE>(process); }

}  // namespace

bool startInstallerProgram(const char16_t* file, const char16_t* parameters, const char16_t* verb,
                           ProcessHandle* process) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // Without SEE_MASK_NOCLOSEPROCESS the shell would not leave a process handle in hProcess, and
  // there would be nothing to wait for.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_CONNECTNETDRV | SEE_MASK_FLAG_DDEWAIT;
  info.lpVerb = verb != nullptr ? wide(verb) : nullptr;
  info.lpFile = wide(file);
  info.lpParameters = parameters != nullptr ? wide(parameters) : nullptr;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return false;
  *process = reinterpret_cast<ProcessHandle>(info.hProcess);
  return true;
}

void waitUntilIdle(ProcessHandle process, uint32_t milliseconds) { WaitForInputIdle(handleOf(process), milliseconds); }

bool readExitCode(ProcessHandle process, uint32_t* code) {
  DWORD exitCode;
  // A process that is still running succeeds here too, with the code STILL_ACTIVE (259), so the
  // wait has to come first.
  if (!GetExitCodeProcess(handleOf(process), &exitCode)) return false;
  *code = exitCode;
  return true;
}

bool hideVisibleWindow(void* window) {
  HWND handle = static_cast<HWND>(window);
  if (handle == nullptr || !IsWindowVisible(handle)) return false;
  ShowWindow(handle, SW_HIDE);
  return true;
}

void showWindowAgain(void* window) { ShowWindow(static_cast<HWND>(window), SW_SHOWNORMAL); }

}  // namespace vek
