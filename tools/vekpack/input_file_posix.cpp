/*
 * Implements InputFile over a POSIX descriptor, which the object owns from a successful open until
 * its destructor.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "input_file.h"
#include "pack_error.h"
#include "system_error_text.h"

namespace vek::pack {

InputFile::InputFile(const std::string& path) : path_(path) {
  handle_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Throwing here skips the destructor, so a failed open never reaches close.
  if (handle_ < 0) throw PackError("cannot open '" + path + "': " + lastSystemErrorText());
}

InputFile::~InputFile() { close(static_cast<int>(handle_)); }

size_t InputFile::read(void* buffer, size_t size) {
  size_t total = 0;
  while (total < size) {
    const ssize_t got = ::read(static_cast<int>(handle_), static_cast<char*>(buffer) + total, size - total);
    // A signal arrived before any byte was read; the same request is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw PackError("cannot read '" + path_ + "': " + lastSystemErrorText());
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

}  // namespace vek::pack
