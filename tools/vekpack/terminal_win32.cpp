#include <windows.h>

#include "pack_error.h"
#include "terminal.h"
#include "wide_path.h"

namespace vek::pack {

bool errorStreamIsTerminal() {
  DWORD mode = 0;
  // The call fails for a file or pipe, which is how redirection is detected.
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void writeErrorStream(const std::string& text) {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD done = 0;
  if (errorStreamIsTerminal()) {
    // The console shows UTF-16 whatever its code page.
    std::u16string wide;
    try {
      wide = widePath(text);
    } catch (...) {
      // Text that is not valid UTF-8 is still shown, one unit per byte, instead of being lost to
      // the exception.
      wide.assign(text.begin(), text.end());
    }
    WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &done, nullptr);
    return;
  }
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

std::string readHiddenLine(const std::string& prompt) {
  // The console itself, even when the standard streams are redirected.
  static const char16_t kConsoleInput[] = u"CONIN$";
  HANDLE input = CreateFileW(reinterpret_cast<const wchar_t*>(kConsoleInput), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD saved = 0;
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &saved)) {
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    throw PackError("no console to ask for the password");
  }
  writeErrorStream(prompt);
  SetConsoleMode(input, (saved & ~DWORD{ENABLE_ECHO_INPUT}) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
  std::u16string line;
  for (;;) {
    char16_t c;
    DWORD got = 0;
    if (!ReadConsoleW(input, &c, 1, &got, nullptr) || got == 0 || c == u'\n') break;
    if (c != u'\r') line += c;
  }
  SetConsoleMode(input, saved);
  CloseHandle(input);
  writeErrorStream("\n");
  return utf8Path(line.data(), line.size());
}

}  // namespace vek::pack
