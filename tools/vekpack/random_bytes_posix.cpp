#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "pack_error.h"
#include "random_bytes.h"
#include "system_error_text.h"

namespace vek::pack {

namespace {

// For kernels without getrandom().
void readUrandom(uint8_t* buffer, size_t length) {
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw PackError("no random source: " + lastSystemErrorText());
  while (length > 0) {
    const ssize_t got = read(fd, buffer, length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const std::string reason = got < 0 ? lastSystemErrorText() : "end of file";
      close(fd);
      throw PackError("the random source failed: " + reason);
    }
    buffer += got;
    length -= static_cast<size_t>(got);
  }
  close(fd);
}

}  // namespace

void fillRandom(uint8_t* buffer, size_t length) {
  while (length > 0) {
    const ssize_t got = getrandom(buffer, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == ENOSYS) return readUrandom(buffer, length);
    if (got <= 0) throw PackError("the random source failed: " + lastSystemErrorText());
    buffer += got;
    length -= static_cast<size_t>(got);
  }
}

}  // namespace vek::pack
