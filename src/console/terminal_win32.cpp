#include <windows.h>

#include <cstring>

#include "base/utf8.h"
#include "base/wide_text.h"
#include "console/terminal.h"

void writeTerminal(const char16_t* text) {
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode;
  DWORD written;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, reinterpret_cast<const wchar_t*>(text), static_cast<DWORD>(wideLength(text)), &written, nullptr);
    return;
  }
  // Redirected: write UTF-8 so that every text survives.
  char narrow[16384];
  utf8Encode(text, narrow, sizeof narrow);
  WriteFile(out, narrow, static_cast<DWORD>(std::strlen(narrow)), &written, nullptr);
}

bool readTerminalLine(char16_t* buffer, size_t size) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  DWORD count = 0;
  if (GetConsoleMode(in, &mode)) {
    if (!ReadConsoleW(in, reinterpret_cast<wchar_t*>(buffer), static_cast<DWORD>(size - 1), &count, nullptr) || count == 0) {
      return false;
    }
    buffer[count] = 0;
  } else {
    char narrow[4096];
    size_t used = 0;
    char c;
    while (used + 1 < sizeof narrow && ReadFile(in, &c, 1, &count, nullptr) && count == 1) {
      if (c == '\n') break;
      narrow[used++] = c;
    }
    if (used == 0 && count == 0) return false;
    narrow[used] = 0;
    utf8Decode(narrow, buffer, size);
  }
  for (char16_t* p = buffer; *p; ++p) {
    if (*p == u'\r' || *p == u'\n') {
      *p = 0;
      break;
    }
  }
  return true;
}
