/*
 * Starts a real child process, waits for it with waitForProcess and checks that the process has
 * exited and that the messages posted beforehand are gone.
 */
#include <windows.h>

#include "app/process_wait.h"
#include "app_fixture.h"

namespace vek {

namespace {

TEST(ProcessWait, ReturnsOnceTheProcessHasEndedAndDrainsTheQueue) {
  // Messages that nobody answers while the wait runs must not pile up.
  for (int i = 0; i < 5; ++i) PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);

  // CreateProcessW may write into the command line it is given, so this is a local array and not a
  // pointer to a literal.
  wchar_t commandLine[] = L"cmd.exe /c ping -n 2 127.0.0.1 >nul";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &process));
  CloseHandle(process.hThread);

  // The process handle has to outlive the wait, since the exit code is read through it before
  // closeProcess.
  waitForProcess(reinterpret_cast<ProcessHandle>(process.hProcess));

  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_NE(exitCode, STILL_ACTIVE);
  closeProcess(reinterpret_cast<ProcessHandle>(process.hProcess));
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APP, WM_APP, PM_REMOVE));
}

}  // namespace

}  // namespace vek
