/*
 * Writes text to standard error, as UTF-16 when that is a console and as the unchanged bytes when
 * it is redirected.
 */
#include <windows.h>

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

}  // namespace vek::pack
