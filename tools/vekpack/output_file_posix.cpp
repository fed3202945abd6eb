/*
 * Implements the output file on POSIX descriptors, plus the rename, delete and folder test around
 * it. Appends rely on the descriptor's own position, while rewrites pass an explicit offset and
 * leave that position alone, so the two can be mixed freely. size_ follows appends and truncations
 * only.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "output_file.h"
#include "pack_error.h"
#include "system_error_text.h"

namespace vek::pack {

namespace {

// Repeats until everything is written, since one call may take only part of the data. `offset`
// matters only when `positioned` is set.
void writeFully(int fd, const void* data, size_t size, const std::string& path, bool positioned,
                uint64_t offset) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t done = positioned ? pwrite(fd, p, size, static_cast<off_t>(offset)) : write(fd, p, size);
    // A signal arrived before anything was written; the same bytes are tried again.
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) throw PackError("cannot write '" + path + "': " + lastSystemErrorText());
    p += done;
    size -= static_cast<size_t>(done);
    offset += static_cast<uint64_t>(done);
  }
}

}  // namespace

OutputFile::~OutputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool OutputFile::createNew(const std::string& path) {
  // O_EXCL makes the test for an existing name and the creation one step, so two runs cannot both
  // get the same file.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return false;
  if (fd < 0) throw PackError("cannot create '" + path + "': " + lastSystemErrorText());
  path_ = path;
  handle_ = fd;
  size_ = 0;
  return true;
}

void OutputFile::append(const void* data, size_t size) {
  writeFully(static_cast<int>(handle_), data, size, path_, false, 0);
  size_ += size;
}

void OutputFile::writeAt(uint64_t offset, const void* data, size_t size) {
  writeFully(static_cast<int>(handle_), data, size, path_, true, offset);
}

void OutputFile::truncate(uint64_t size) {
  const int fd = static_cast<int>(handle_);
  // ftruncate leaves the position where it was; without the lseek the next append would leave a
  // gap of zeros.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0 || lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0) {
    throw PackError("cannot write '" + path_ + "': " + lastSystemErrorText());
  }
  size_ = size;
}

void OutputFile::makeExecutable() {
  // The mask can be read only by setting it, so it is put back at once. fchmod does not apply it:
  // a mask of 022 has to turn 0777 into 0755 here.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(static_cast<int>(handle_), 0777 & ~mask) != 0) {
    throw PackError("cannot make '" + path_ + "' executable: " + lastSystemErrorText());
  }
}

void OutputFile::close() {
  const int fd = static_cast<int>(handle_);
  // Cleared before the call, so that the destructor does not close the descriptor again when this
  // throws.
  handle_ = -1;
  if (::close(fd) != 0) throw PackError("cannot write '" + path_ + "': " + lastSystemErrorText());
}

void replaceFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    throw PackError("cannot rename '" + from + "' to '" + to + "': " + lastSystemErrorText());
  }
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

bool isFolder(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a folder counts as one; a path that cannot be
  // examined does not.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vek::pack
