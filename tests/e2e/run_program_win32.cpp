#include <windows.h>

#include <algorithm>

#include "run_program.h"
#include "windows_text_win32.h"

namespace vek {

namespace {

// Collects the child's output until every writer has closed the pipe;
// false when the deadline (a GetTickCount64 value) comes first. Only what
// the pipe holds is read, so no read can block past the deadline.
bool collectOutput(HANDLE pipe, std::string& output, ULONGLONG deadline) {
  char buffer[4096];
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return true;
    if (available == 0) {
      if (GetTickCount64() >= deadline) return false;
      Sleep(10);
      continue;
    }
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0) return true;
    output.append(buffer, got);
  }
}

DWORD millisecondsUntil(ULONGLONG deadline) {
  const ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
}

}  // namespace

ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input,
                         std::chrono::seconds timeout) {
  ProgramResult result;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite;
  // Room for the whole input, so that writing it cannot wait for a child
  // that never reads.
  const DWORD inputRoom = static_cast<DWORD>(std::max<size_t>(input.size(), 4096));
  if (!CreatePipe(&inRead, &inWrite, &inherit, inputRoom)) return result;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) {
    CloseHandle(inRead);
    CloseHandle(inWrite);
    return result;
  }
  // Only the child's ends are inherited.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine = quoted(program.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wide(argument));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = outWrite;
  PROCESS_INFORMATION process = {};
  std::wstring directory = folder.wstring();
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count()) * 1000;
  bool started = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                0, nullptr, directory.c_str(), &startup, &process);
  CloseHandle(inRead);
  CloseHandle(outWrite);
  if (started) {
    DWORD written;
    if (!input.empty()) WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  }
  CloseHandle(inWrite);
  if (!started) {
    CloseHandle(outRead);
    return result;
  }
  const bool ended = collectOutput(outRead, result.output, deadline) &&
                     WaitForSingleObject(process.hProcess, millisecondsUntil(deadline)) == WAIT_OBJECT_0;
  CloseHandle(outRead);
  if (ended) {
    DWORD code;
    if (GetExitCodeProcess(process.hProcess, &code)) result.exitCode = static_cast<int>(code);
  } else {
    TerminateProcess(process.hProcess, 1);
    // Its files must be closed before the test cleans up.
    WaitForSingleObject(process.hProcess, INFINITE);
    result.output += timeoutNote(timeout);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

int exitStatusOf(uint32_t code) { return static_cast<int>(code); }

}  // namespace vek
