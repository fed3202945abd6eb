#include <windows.h>

#include "child_process.h"
#include "pack_error.h"
#include "system_error_text.h"
#include "wide_path.h"

namespace vek::pack {

namespace {

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  void reset() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// One argument as the C runtime's command-line parser gives it back:
// quoted when it has blanks or quotes (or is empty), backslashes doubled
// only where a quote follows them.
void appendQuoted(std::u16string& line, const std::u16string& argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string::npos) {
    line += argument;
    return;
  }
  line += u'"';
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      backslashes++;
      continue;
    }
    line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, u'\\');
  line += u'"';
}

std::string drain(HANDLE pipe) {
  std::string output;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
  return output;
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& arguments) {
  std::u16string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += u' ';
    appendQuoted(line, widePath(argument));
  }

  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  Handle readEnd;
  Handle writeEnd;
  if (!CreatePipe(readEnd.out(), writeEnd.out(), &inherited, 0) ||
      !SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0)) {
    throw PackError("cannot make a pipe: " + lastSystemErrorText());
  }
  Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                           0, nullptr));
  if (input.get() == INVALID_HANDLE_VALUE) throw PackError("cannot open NUL: " + lastSystemErrorText());

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = writeEnd.get();
  PROCESS_INFORMATION process = {};
  ChildResult result;
  if (!CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process)) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return result;
    throw PackError("cannot start " + arguments[0] + ": " + lastSystemErrorText());
  }
  Handle processHandle(process.hProcess);
  Handle threadHandle(process.hThread);
  // Wine starts a Unix program without a process to wait for.
  if (processHandle.get() == nullptr) {
    throw PackError("cannot wait for " + arguments[0] + ": it was started without a process handle");
  }
  result.started = true;
  // Only the child holds the write end now, so the read ends with it.
  writeEnd.reset();
  input.reset();
  result.output = drain(readEnd.get());
  WaitForSingleObject(processHandle.get(), INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(processHandle.get(), &code)) result.exitCode = static_cast<int>(code);
  return result;
}

}  // namespace vek::pack
