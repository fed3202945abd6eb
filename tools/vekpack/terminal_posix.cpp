#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "pack_error.h"
#include "system_error_text.h"
#include "terminal.h"

namespace vek::pack {

namespace {

void writeAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    const ssize_t done = write(fd, p, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;  // nowhere left to report to
    p += done;
    left -= static_cast<size_t>(done);
  }
}

// Reads up to the line end; the terminal's echo is off meanwhile.
std::string readLine(int fd) {
  std::string line;
  for (;;) {
    char c;
    const ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

bool errorStreamIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void writeErrorStream(const std::string& text) { writeAll(STDERR_FILENO, text.data(), text.size()); }

std::string readHiddenLine(const std::string& prompt) {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (fd < 0) throw PackError("no terminal to ask for the password: " + lastSystemErrorText());
  writeAll(fd, prompt.data(), prompt.size());
  termios saved;
  const bool hide = tcgetattr(fd, &saved) == 0;
  if (hide) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  const std::string line = readLine(fd);
  if (hide) tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  return line;
}

}  // namespace vek::pack
