#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/path_names.h"
#include "base/time_stamp.h"
#include "io/native_file.h"

namespace vek {

// `open` flags.
inline constexpr uint32_t kOpenReadWrite = 0x01;
inline constexpr uint32_t kOpenWriteOnly = 0x02;
inline constexpr uint32_t kOpenShareWrite = 0x04;
inline constexpr uint32_t kOpenExclusive = 0x08;
// `create` flags.
inline constexpr uint32_t kCreateWriteOnly = 0x02;
inline constexpr uint32_t kCreateShareRead = 0x10;
// Only where nothing (file, folder or link) has the name yet.
inline constexpr uint32_t kCreateNew = 0x20;
// createFlags() of a file that was not made by `create`.
inline constexpr uint32_t kNotCreated = 256;

// Why the last open or read failed.
enum DiskFileError : uint8_t {
  DiskFileOk = 0,
  DiskFileNotFound = 1,  // `open` found no such file
  DiskFileReadFailed = 2,
};

// One open file of the module: archives, output files, translation blocks.
// A file made by `create` and destroyed without `close` is deleted, so an
// entry interrupted by a raised error leaves no partial file behind.
class DiskFile {
 public:
  DiskFile() = default;
  virtual ~DiskFile();
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  // Takes over `other`'s open file with its name and state; `other` is
  // left closed and deletes nothing.
  void takeOver(DiskFile& other);

  bool open(const char16_t* name, uint32_t flags = 0);
  // `open` for reading; a failure is reported as an open error.
  bool openWithReport(const char16_t* name);
  bool create(const char16_t* name, uint32_t flags);
  // `create`; a failure is reported as a create error.
  bool createWithReport(const char16_t* name, uint32_t flags);
  // A failed close raises a fatal error when errors are reported.
  bool close();
  bool closeAndDelete();

  // Bytes read, 0 at the end of the file. A failure raises a read error when
  // errors are reported and yields -1 otherwise.
  int64_t read(void* buffer, size_t count);
  // Writes all of `buffer`. A failure asks the user whether to retry; Cancel
  // raises a write error. Without error reports a failure yields false.
  bool write(const void* buffer, size_t count);

  // Does nothing on a closed file. A failure raises a seek error when errors
  // are reported.
  void seek(int64_t offset, SeekOrigin origin);
  bool trySeek(int64_t offset, SeekOrigin origin);
  // -1 on a closed file or a failure (a seek error when errors are reported).
  int64_t tell();
  int64_t length();
  // Sets the length to `size` and moves to the start; used to reserve the
  // space of an output file before writing it.
  void truncateAndRewind(int64_t size);
  bool isCharOrPipe();
  // Absent times are left as they are.
  void setTimes(TimeStamp mtime, TimeStamp ctime, TimeStamp atime);

  bool isOpen() const { return handle_ != kNoHandle; }
  const char16_t* name() const { return name_; }
  bool written() const { return written_; }
  bool createdHere() const { return createdHere_; }
  uint32_t createFlags() const { return createFlags_; }
  DiskFileError lastError() const { return lastError_; }
  void setReportErrors(bool report) { reportErrors_ = report; }
  // Archive files let others write them while they are read.
  void setShareForWriting(bool share) { shareForWriting_ = share; }
  // Small reads are then served from a buffer filled ahead of them: a header
  // walk makes two small reads per entry, each a system call otherwise.
  void enableReadAhead();

 private:
  int64_t rawRead(void* buffer, size_t count);
  int64_t bufferedRead(void* buffer, size_t count);
  int64_t failBufferedRead(size_t done);
  bool seekWithinReadAhead(int64_t offset, SeekOrigin origin);
  // Puts the system's file position back where position_ says, for calls
  // that use it directly.
  bool dropReadAhead();
  bool closeHandle();
  void take(NativeHandle handle, const char16_t* name);

  NativeHandle handle_ = kNoHandle;
  // The file position as the last call left it, -1 when unknown; tell and
  // seeks to where the file already is need no system call then.
  int64_t position_ = -1;
  // Read-ahead: bytes from file offset aheadStart_, aheadFill_ of them
  // valid; the system's position is at their end while any are held.
  std::unique_ptr<uint8_t[]> ahead_;
  int64_t aheadStart_ = 0;
  size_t aheadFill_ = 0;
  bool written_ = false;
  bool createdHere_ = false;
  bool reportErrors_ = true;
  bool shareForWriting_ = false;
  uint32_t createFlags_ = kNotCreated;
  DiskFileError lastError_ = DiskFileOk;
  char16_t name_[kPathSize] = {};
};

}  // namespace vek
