#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "base/utf8.h"
#include "base/wide_text.h"
#include "io/file_attributes.h"
#include "io/file_system.h"
#include "io/native_file.h"
#include "io/native_posix.h"
#include "io/unix_time.h"

namespace vek {

// POSIX mapping of the Windows attributes: read-only is a file without the
// owner's write bit, hidden is a name starting with a dot, and folders and
// symbolic links (reparse points) come from the file type. Creation times
// do not exist here: they read as absent and setting them does nothing.

PosixName::PosixName(const char16_t* name) : ok_(wideLength(name) < kPathSize) {
  text_[0] = 0;
  if (!ok_) {
    errno = ENAMETOOLONG;
    return;
  }
  utf8Encode(name, text_, sizeof text_);
  // The module writes `\` between components; a backslash byte never occurs
  // inside a multi-byte UTF-8 sequence.
  for (char* c = text_; *c != 0; c++) {
    if (*c == '\\') *c = '/';
  }
}

namespace {

const char* lastComponent(const char* path) {
  const char* end = path + std::strlen(path);
  while (end > path && end[-1] == '/') end--;
  const char* start = end;
  while (start > path && start[-1] != '/') start--;
  return start;
}

bool isHiddenName(const char* name) {
  if (name[0] != '.') return false;
  const bool dotOrDotDot = name[1] == 0 || name[1] == '/' ||
                           (name[1] == '.' && (name[2] == 0 || name[2] == '/'));
  return !dotOrDotDot;
}

timespec timespecOf(TimeStamp time) {
  timespec when{};
  if (!time.isSet()) {
    when.tv_nsec = UTIME_OMIT;
    return when;
  }
  int64_t seconds;
  uint32_t nanoseconds;
  unixFromTime(time, &seconds, &nanoseconds);
  when.tv_sec = static_cast<time_t>(seconds);
  when.tv_nsec = static_cast<long>(nanoseconds);
  return when;
}

// Index 0 is the access time, 1 the modification time.
void timesOf(TimeStamp mtime, TimeStamp atime, timespec times[2]) {
  times[0] = timespecOf(atime);
  times[1] = timespecOf(mtime);
}

int openFlags(FileAccess access) {
  if (access.read && access.write) return O_RDWR;
  return access.write ? O_WRONLY : O_RDONLY;
}

int fd(NativeHandle handle) { return static_cast<int>(handle); }

}  // namespace

bool statEntry(int folder, const char* path, NativeEntry* entry) {
  struct stat own;
  if (fstatat(folder, path, &own, AT_SYMLINK_NOFOLLOW) != 0) return false;
  uint32_t attributes = 0;
  bool directory = S_ISDIR(own.st_mode);
  if (S_ISLNK(own.st_mode)) {
    attributes |= kAttrReparsePoint;
    struct stat target;
    directory = fstatat(folder, path, &target, 0) == 0 && S_ISDIR(target.st_mode);
  }
  if (directory) {
    attributes |= kAttrDirectory;
  } else if ((own.st_mode & S_IWUSR) == 0) {
    attributes |= kAttrReadOnly;
  }
  if (isHiddenName(lastComponent(path))) attributes |= kAttrHidden;
  entry->attributes = attributes != 0 ? attributes : kAttrNormal;
  entry->size = S_ISREG(own.st_mode) ? static_cast<uint64_t>(own.st_size) : 0;
  entry->mtime = timeFromUnix(own.st_mtim.tv_sec, static_cast<uint32_t>(own.st_mtim.tv_nsec));
  entry->atime = timeFromUnix(own.st_atim.tv_sec, static_cast<uint32_t>(own.st_atim.tv_nsec));
  entry->ctime.clear();
  return true;
}

FileFailure lastFileFailure() {
  switch (errno) {
    case 0:
      return FileNoFailure;
    case ENOENT:
      return FileNotFound;
    case ENOTDIR:
      return FilePathNotFound;
    case EEXIST:
      return FileExists;
    default:
      return FileOtherFailure;
  }
}

NativeHandle nativeOpen(const char16_t* name, FileAccess access) {
  PosixName path(name);
  if (!path.ok()) return kNoHandle;
  const int file = ::open(path.text(), openFlags(access) | O_CLOEXEC);
  if (file < 0) return kNoHandle;
  // Windows opens no folder as a file; reading one would fail later instead.
  struct stat info;
  if (fstat(file, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(file);
    errno = EISDIR;
    return kNoHandle;
  }
  return file;
}

NativeHandle nativeCreate(const char16_t* name, FileAccess access) {
  PosixName path(name);
  if (!path.ok()) return kNoHandle;
  const int make = access.createNew ? O_CREAT | O_EXCL : O_CREAT | O_TRUNC;
  const int file = ::open(path.text(), openFlags(access) | make | O_CLOEXEC, 0666);
  return file < 0 ? kNoHandle : file;
}

bool nativeClose(NativeHandle handle) {
  // After EINTR the descriptor is gone on Linux; retrying could close another.
  return ::close(fd(handle)) == 0 || errno == EINTR;
}

int64_t nativeRead(NativeHandle handle, void* buffer, size_t count) {
  if (count > SSIZE_MAX) count = SSIZE_MAX;
  ssize_t got;
  do {
    got = ::read(fd(handle), buffer, count);
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : got;
}

bool nativeWrite(NativeHandle handle, const void* buffer, size_t count, size_t* done) {
  const char* bytes = static_cast<const char*>(buffer);
  *done = 0;
  while (*done < count) {
    const ssize_t put = ::write(fd(handle), bytes + *done, count - *done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    *done += static_cast<size_t>(put);
  }
  return true;
}

int64_t nativeSeek(NativeHandle handle, int64_t offset, SeekOrigin origin) {
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t position = lseek(fd(handle), static_cast<off_t>(offset), kWhence[origin]);
  return position < 0 ? -1 : position;
}

bool nativeSetLength(NativeHandle handle, int64_t length) {
  return ftruncate(fd(handle), static_cast<off_t>(length)) == 0;
}

bool nativeFlush(NativeHandle handle) { return fsync(fd(handle)) == 0; }

bool nativeIsCharOrPipe(NativeHandle handle) {
  struct stat info;
  if (fstat(fd(handle), &info) != 0) return false;
  return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

bool nativeSetTimes(NativeHandle handle, TimeStamp mtime, TimeStamp, TimeStamp atime) {
  timespec times[2];
  timesOf(mtime, atime, times);
  return futimens(fd(handle), times) == 0;
}

bool nativeCreateDirectory(const char16_t* name) {
  PosixName path(name);
  return path.ok() && mkdir(path.text(), 0777) == 0;
}

// A symbolic link's own times are set, never its target's: a link unpacked
// from an archive must not make the layer touch a file it points to.
bool nativeSetTimesByName(const char16_t* name, TimeStamp mtime, TimeStamp, TimeStamp atime) {
  PosixName path(name);
  if (!path.ok()) return false;
  timespec times[2];
  timesOf(mtime, atime, times);
  return utimensat(AT_FDCWD, path.text(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The operations of file_system.h that are one system call each.

uint32_t getAttributes(const char16_t* name) {
  PosixName path(name);
  NativeEntry entry;
  if (!path.ok() || !statEntry(AT_FDCWD, path.text(), &entry)) return kInvalidAttributes;
  return entry.attributes;
}

// Only read-only has a meaning to set, and only on files: Windows does not
// enforce it on folders (a read-only folder here would refuse what is
// unpacked into it), and a symbolic link has no mode of its own.
bool setAttributes(const char16_t* name, uint32_t attributes) {
  PosixName path(name);
  struct stat own;
  if (!path.ok() || lstat(path.text(), &own) != 0) return false;
  if (S_ISDIR(own.st_mode) || S_ISLNK(own.st_mode)) return true;
  const mode_t mode = own.st_mode & 07777;
  const mode_t wanted = (attributes & kAttrReadOnly) != 0 ? mode & ~0222 : mode | S_IWUSR;
  if (wanted == mode) return true;
  return chmod(path.text(), wanted) == 0;
}

bool deleteFile(const char16_t* name) {
  PosixName path(name);
  return path.ok() && unlink(path.text()) == 0;
}

bool removeLink(const char16_t* name) { return isLink(name) && deleteFile(name); }

}  // namespace vek
