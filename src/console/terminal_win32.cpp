#include <windows.h>

#include <cstring>

#include "base/utf8.h"
#include "base/wide_text.h"
#include "console/terminal.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kLineBytes = 4096;
constexpr size_t kDefaultColumns = 80;
constexpr DWORD kChunk = 256;

bool isConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// A console line through ReadConsoleW, in chunks until its line end so that
// the rest of a long line does not become the next answer.
bool readConsoleLine(HANDLE in, char16_t* buffer, size_t size) {
  wchar_t chunk[kChunk];
  size_t used = 0;
  bool any = false;
  bool ended = false;
  while (!ended) {
    DWORD count = 0;
    if (!ReadConsoleW(in, chunk, kChunk, &count, nullptr) || count == 0) break;
    any = true;
    for (DWORD i = 0; i < count && !ended; ++i) {
      char16_t c = static_cast<char16_t>(chunk[i]);
      if (c == u'\n') {
        ended = true;
      } else if (c != u'\r' && used + 1 < size) {
        buffer[used++] = c;
      }
    }
  }
  buffer[used] = 0;
  wipeMemory(chunk, sizeof chunk);
  return any;
}

// A redirected input is read as UTF-8, one byte at a time, so that nothing
// beyond the line is taken from the pipe.
bool readPipeLine(HANDLE in, char16_t* buffer, size_t size) {
  char line[kLineBytes];
  size_t used = 0;
  bool any = false;
  char c;
  DWORD count = 0;
  while (ReadFile(in, &c, 1, &count, nullptr) && count == 1) {
    any = true;
    if (c == '\n') break;
    if (used + 1 < sizeof line) line[used++] = c;
  }
  if (used > 0 && line[used - 1] == '\r') --used;
  line[used] = 0;
  if (any) utf8Decode(line, buffer, size);
  wipeMemory(line, sizeof line);
  return any;
}

}  // namespace

void SystemTerminal::write(const char16_t* text, bool error) {
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written;
  if (isConsole(out)) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    bool styled = error && GetConsoleScreenBufferInfo(out, &info);
    if (styled) SetConsoleTextAttribute(out, FOREGROUND_RED | FOREGROUND_INTENSITY);
    WriteConsoleW(out, reinterpret_cast<const wchar_t*>(text), static_cast<DWORD>(wideLength(text)),
                  &written, nullptr);
    if (styled) SetConsoleTextAttribute(out, info.wAttributes);
    return;
  }
  // Redirected: UTF-8, so that every text survives.
  char narrow[16384];
  utf8Encode(text, narrow, sizeof narrow);
  WriteFile(out, narrow, static_cast<DWORD>(std::strlen(narrow)), &written, nullptr);
}

bool SystemTerminal::readLine(char16_t* buffer, size_t size, bool hidden) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  buffer[0] = 0;
  DWORD mode;
  if (!GetConsoleMode(in, &mode)) {
    bool got = readPipeLine(in, buffer, size);
    // Answers from a pipe appear in the log after their questions; a
    // password only as its line end.
    if (got && !hidden) write(buffer);
    if (got) write(u"\n");
    return got;
  }
  bool echoOff = hidden && SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  bool got = readConsoleLine(in, buffer, size);
  if (echoOff) {
    SetConsoleMode(in, mode);
    write(u"\n");  // the user's Enter was not echoed
  }
  return got;
}

bool SystemTerminal::askInteractive() { return isConsole(GetStdHandle(STD_ERROR_HANDLE)); }

size_t SystemTerminal::columns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return kDefaultColumns;
  int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 0 ? static_cast<size_t>(width) : kDefaultColumns;
}

}  // namespace vek
