#include <windows.h>

#include <thread>

#include "../vekpack/scratch_folder.h"
#include "started_program.h"
#include "windows_text_win32.h"
#include "wine_shell_win32.h"

namespace vek {

namespace {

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

// Wine's loader fails to start with much less than this.
constexpr uint64_t kWineAddressSpace = 2ull << 30;

// How long a killed program may take to show its end.
constexpr std::chrono::seconds kKillGrace{10};

// Wine's loader: a program with limits is started through it by a shell
// that sets them.
constexpr const char* kWineLoader = "/usr/lib/wine/wine64";

// The shell's part: limits (file size in the 512-byte blocks of its
// ulimit, address space in KiB), then the program, whose process id and,
// at its end, exit code it leaves in files. Arguments: the two limits,
// folder, output, process-id file, exit-code file, the command.
constexpr const char* kLimitedRun = R"(trap '' XFSZ
ulimit -f "$1" && ulimit -v "$2" || exit 1
cd "$3" || exit 1
out=$4 pid=$5 code=$6
shift 6
"$@" </dev/null >"$out" 2>&1 &
echo $! >"$pid.part" && mv "$pid.part" "$pid"
wait $!
echo $? >"$code.part" && mv "$code.part" "$code")";

}  // namespace

std::string limitsUnsupported(const ProgramLimits& limits) {
  if (limits.fileSize == 0 && limits.addressSpace == 0) return "";
  if (!runningUnderWine()) {
    return "Windows has no per-process limit of file size or address space that a started program "
           "meets as a full disk or an exhausted memory";
  }
  if (limits.addressSpace != 0 && limits.addressSpace < kWineAddressSpace) {
    return "Wine reserves more address space when it starts than such a limit allows";
  }
  return "";
}

StartedProgram::StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder, const std::filesystem::path& outputFile,
                               const std::string& input, const ProgramLimits& limits)
    : outputFile_(outputFile) {
  if (!limitsUnsupported(limits).empty()) return;
  if (limits.fileSize != 0 || limits.addressSpace != 0) {
    startLimited(program, arguments, folder, limits);
    return;
  }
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

// Started by a shell (see kLimitedRun), which Wine does not let this
// process wait for: the end shows in the exit-code file. The program's
// input is empty.
void StartedProgram::startLimited(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                  const std::filesystem::path& folder, const ProgramLimits& limits) {
  pidFile_ = outputFile_;
  pidFile_ += ".pid";
  codeFile_ = outputFile_;
  codeFile_ += ".code";
  const auto limit = [](uint64_t bytes, uint64_t unit) {
    return bytes == 0 ? std::string("unlimited") : std::to_string((bytes + unit - 1) / unit);
  };
  std::vector<std::string> shellArguments = {limit(limits.fileSize, 512), limit(limits.addressSpace, 1024),
                                             unixPathOf(folder),          unixPathOf(outputFile_),
                                             unixPathOf(pidFile_),        unixPathOf(codeFile_),
                                             kWineLoader,                 unixPathOf(program)};
  shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
  started_ = startShell(kLimitedRun, shellArguments);
}

StartedProgram::~StartedProgram() {
  if (!started_) return;
  if (!ended_) {
    kill();
    wait();
  }
  if (process_ != nullptr) CloseHandle(process_);
}

bool StartedProgram::running() {
  if (!started_ || ended_) return false;
  if (!codeFile_.empty()) {
    if (!std::filesystem::exists(codeFile_)) return true;
    ended_ = true;
    exitCode_ = std::stoi(readFile(codeFile_));
    return false;
  }
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return true;
  ended_ = true;
  DWORD code = 0;
  if (GetExitCodeProcess(process_, &code)) exitCode_ = static_cast<int>(code);
  return false;
}

// Ctrl+C reaches a process group only as a whole; group 0 is the console's
// every process, of which the test ignores it.
bool StartedProgram::interrupt() {
  return started_ && !ended_ && codeFile_.empty() && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}

void StartedProgram::kill() {
  if (!started_ || ended_) return;
  if (codeFile_.empty()) {
    TerminateProcess(process_, 1);
  } else if (std::filesystem::exists(pidFile_)) {
    const std::string pid = readFile(pidFile_);
    startShell("kill -KILL \"$1\"", {pid.substr(0, pid.find('\n'))});
  }
}

ProgramResult StartedProgram::wait(std::chrono::seconds timeout) {
  ProgramResult result;
  if (!started_) return result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool timedOut = false;
  while (running()) {
    const auto now = std::chrono::steady_clock::now();
    // A program that a shell started may not show its end even when killed.
    if (now >= deadline + kKillGrace) break;
    if (now >= deadline && !timedOut) {
      timedOut = true;
      kill();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.exitCode = timedOut ? -1 : exitCode_;
  result.output = readFile(outputFile_);
  if (timedOut) result.output += timeoutNote(timeout);
  return result;
}

}  // namespace vek
