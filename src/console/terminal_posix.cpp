#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/utf8.h"
#include "console/interrupt.h"
#include "console/terminal.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kLineBytes = 4096;
constexpr size_t kDefaultColumns = 80;

void writeAll(const char* bytes, size_t length) {
  for (size_t done = 0; done < length;) {
    ssize_t written = ::write(STDERR_FILENO, bytes + done, length - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

// One byte of standard input; false at its end or on an error.
bool readByte(char& c) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got == 1) return true;
    // Ctrl+C at a question cancels it.
    if (got < 0 && errno == EINTR && !interrupted()) continue;
    return false;
  }
}

// Reads up to the line end into `line`, keeping at most size - 1 bytes.
bool readRawLine(char* line, size_t size) {
  size_t used = 0;
  bool any = false;
  char c;
  while (readByte(c)) {
    any = true;
    if (c == '\n') break;
    if (used + 1 < size) line[used++] = c;
  }
  if (used > 0 && line[used - 1] == '\r') --used;
  line[used] = 0;
  return any;
}

}  // namespace

void SystemTerminal::write(const char16_t* text, bool error) {
  char narrow[16384];
  utf8Encode(text, narrow, sizeof narrow);
  bool styled = error && isInteractive();
  if (styled) writeAll("\x1b[1;31m", 7);
  writeAll(narrow, std::strlen(narrow));
  if (styled) writeAll("\x1b[0m", 4);
}

bool SystemTerminal::readLine(char16_t* buffer, size_t size, bool hidden) {
  char line[kLineBytes];
  termios saved;
  bool echoOff = hidden && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (echoOff) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  bool got = readRawLine(line, sizeof line);
  if (echoOff) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    writeAll("\n", 1);  // the user's Enter was not echoed
  } else if (got && !isatty(STDIN_FILENO)) {
    // Answers from a pipe appear in the log after their questions; a
    // password only as its line end.
    if (!hidden) writeAll(line, std::strlen(line));
    writeAll("\n", 1);
  }
  buffer[0] = 0;
  if (got) utf8Decode(line, buffer, size);
  wipeMemory(line, sizeof line);  // may have held a password
  return got;
}

bool SystemTerminal::askInteractive() { return isatty(STDERR_FILENO) != 0; }

size_t SystemTerminal::columns() {
  winsize size;
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kDefaultColumns;
}

}  // namespace vek
