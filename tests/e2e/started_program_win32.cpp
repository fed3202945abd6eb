#include <windows.h>

#include "../vekpack/scratch_folder.h"
#include "started_program.h"

namespace vek {

namespace {

std::wstring wide(const std::string& utf8) {
  std::wstring text(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                         static_cast<int>(text.size()));
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

std::wstring quoted(const std::wstring& argument) {
  if (argument.find_first_of(L" \t") == std::wstring::npos && !argument.empty()) return argument;
  return L"\"" + argument + L"\"";
}

// The test's own Ctrl+C: the event goes to every process of the console.
BOOL WINAPI ignoreControl(DWORD event) { return event == CTRL_C_EVENT; }

// A console of the test's own, which every started program shares: the
// one a test runner gives may not take control events, and Ctrl+C can
// only be sent to the processes of the sender's console.
void shareOwnConsole() {
  static bool done = false;
  if (done) return;
  done = true;
  FreeConsole();
  AllocConsole();
  SetConsoleCtrlHandler(ignoreControl, TRUE);
}

}  // namespace

std::string limitsUnsupported(const ProgramLimits& limits) {
  if (limits.fileSize == 0 && limits.addressSpace == 0) return "";
  return "Windows has no per-process limit of file size or address space that a started program "
         "meets as a full disk or an exhausted memory";
}

StartedProgram::StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder, const std::filesystem::path& outputFile,
                               const std::string& input, const ProgramLimits& limits)
    : outputFile_(outputFile) {
  if (!limitsUnsupported(limits).empty()) return;
  shareOwnConsole();
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(outputFile.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return;
  HANDLE inRead, inWrite;
  // Room for all the answers: they are written before the child reads.
  const DWORD room = static_cast<DWORD>(input.size() < 4096 ? 4096 : input.size());
  if (!CreatePipe(&inRead, &inWrite, &inherit, room)) {
    CloseHandle(output);
    return;
  }
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  DWORD written = 0;
  if (!input.empty()) WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  CloseHandle(inWrite);

  std::wstring commandLine = quoted(program.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wide(argument));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process = {};
  started_ = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            folder.wstring().c_str(), &startup, &process);
  CloseHandle(inRead);
  CloseHandle(output);
  if (!started_) return;
  CloseHandle(process.hThread);
  process_ = process.hProcess;
}

StartedProgram::~StartedProgram() {
  if (!started_) return;
  if (!ended_) {
    kill();
    wait();
  }
  CloseHandle(process_);
}

bool StartedProgram::running() {
  if (!started_ || ended_) return false;
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return true;
  ended_ = true;
  DWORD code = 0;
  if (GetExitCodeProcess(process_, &code)) exitCode_ = static_cast<int>(code);
  return false;
}

// Ctrl+C reaches a process group only as a whole; group 0 is the console's
// every process, of which the test ignores it.
bool StartedProgram::interrupt() { return started_ && !ended_ && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0); }

void StartedProgram::kill() {
  if (started_ && !ended_) TerminateProcess(process_, 1);
}

ProgramResult StartedProgram::wait(std::chrono::seconds timeout) {
  ProgramResult result;
  if (!started_) return result;
  bool timedOut = false;
  if (!ended_ && WaitForSingleObject(process_, static_cast<DWORD>(timeout.count() * 1000)) != WAIT_OBJECT_0) {
    timedOut = true;
    TerminateProcess(process_, 1);
    // Its files must be closed before the test looks at them.
    WaitForSingleObject(process_, INFINITE);
  }
  running();
  result.exitCode = timedOut ? -1 : exitCode_;
  result.output = readFile(outputFile_);
  if (timedOut) result.output += timeoutNote(timeout);
  return result;
}

}  // namespace vek
