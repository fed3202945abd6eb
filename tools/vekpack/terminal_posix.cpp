/*
 * Writes messages straight to the standard error descriptor, without stdio buffering, and tells
 * whether it is a terminal.
 */
#include <unistd.h>

#include <cerrno>

#include "terminal.h"

namespace vek::pack {

bool errorStreamIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void writeErrorStream(const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    // May take only part of the text; the loop sends the rest.
    const ssize_t done = write(STDERR_FILENO, p, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;  // nowhere left to report to
    p += done;
    left -= static_cast<size_t>(done);
  }
}

}  // namespace vek::pack
