#include "io/disk_file.h"

#include <algorithm>
#include <cstring>

#include "base/error_state.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

namespace {

// Character devices and pipes may refuse large reads as a whole.
constexpr size_t kDeviceReadLimit = 20000;
// A read that runs into a range another process has locked fails as a
// whole; a smaller one may still get the bytes before it.
constexpr size_t kLockedReadLimit = 32768;
// Read-ahead: the buffer, and the size from which reads skip it.
constexpr size_t kReadAheadSize = 65536;
constexpr size_t kDirectReadSize = kReadAheadSize / 2;

// The name is kept for messages and for deletion; a name cut to fit the
// buffer would make closeAndDelete remove another file, so it is refused.
bool fitsNameBuffer(const char16_t* name) { return wideLength(name) < kPathSize; }

}  // namespace

DiskFile::~DiskFile() {
  if (!isOpen()) return;
  // No raise from a destructor, which often runs while a raised error
  // unwinds: a failed close is dropped here.
  nativeClose(handle_);
  handle_ = kNoHandle;
  if (createdHere_) deleteFile(name_);
}

bool DiskFile::open(const char16_t* name, uint32_t flags) {
  close();
  lastError_ = DiskFileOk;
  if (!fitsNameBuffer(name)) return false;
  FileAccess access;
  access.read = (flags & kOpenReadWrite) != 0 || (flags & kOpenWriteOnly) == 0;
  access.write = (flags & (kOpenReadWrite | kOpenWriteOnly)) != 0;
  access.shareRead = (flags & kOpenExclusive) == 0;
  access.shareWrite = (flags & kOpenShareWrite) != 0 || shareForWriting_;
  const NativeHandle handle = nativeOpen(name, access);
  if (handle == kNoHandle) {
    if (lastFileFailure() == FileNotFound) lastError_ = DiskFileNotFound;
    return false;
  }
  take(handle, name);
  createdHere_ = false;
  createFlags_ = kNotCreated;
  return true;
}

bool DiskFile::openWithReport(const char16_t* name) {
  if (open(name)) return true;
  reportOpenError(nullptr, name);
  return false;
}

bool DiskFile::create(const char16_t* name, uint32_t flags) {
  close();
  if (!fitsNameBuffer(name)) return false;
  FileAccess access;
  access.read = (flags & kCreateWriteOnly) == 0;
  access.write = true;
  access.shareRead = (flags & kCreateShareRead) != 0 || shareForWriting_;
  access.shareWrite = false;
  access.createNew = (flags & kCreateNew) != 0;
  const NativeHandle handle = nativeCreate(name, access);
  if (handle == kNoHandle) return false;
  take(handle, name);
  createdHere_ = true;
  createFlags_ = flags;
  return true;
}

bool DiskFile::createWithReport(const char16_t* name, uint32_t flags) {
  if (create(name, flags)) return true;
  reportCreateError(nullptr, name);
  return false;
}

void DiskFile::takeOver(DiskFile& other) {
  if (isOpen()) close();
  handle_ = other.handle_;
  position_ = other.position_;
  ahead_ = std::move(other.ahead_);
  aheadStart_ = other.aheadStart_;
  aheadFill_ = other.aheadFill_;
  written_ = other.written_;
  createdHere_ = other.createdHere_;
  reportErrors_ = other.reportErrors_;
  shareForWriting_ = other.shareForWriting_;
  createFlags_ = other.createFlags_;
  lastError_ = other.lastError_;
  copyBounded(name_, other.name_, kPathSize);
  other.handle_ = kNoHandle;
  other.createdHere_ = false;
  other.aheadFill_ = 0;
}

void DiskFile::take(NativeHandle handle, const char16_t* name) {
  handle_ = handle;
  position_ = 0;
  aheadFill_ = 0;
  written_ = false;
  copyBounded(name_, name, kPathSize);
}

bool DiskFile::close() {
  if (!isOpen()) return true;
  const bool closed = nativeClose(handle_);
  handle_ = kNoHandle;
  position_ = -1;
  aheadFill_ = 0;
  if (!closed && reportErrors_) failCloseError(name_);
  return closed;
}

bool DiskFile::closeAndDelete() {
  close();
  return deleteFile(name_);
}

int64_t DiskFile::read(void* buffer, size_t count) {
  for (;;) {
    const int64_t got = ahead_ && position_ >= 0 ? bufferedRead(buffer, count) : rawRead(buffer, count);
    if (got != -1) {
      if (!ahead_ && position_ >= 0) position_ += got;
      return got;
    }
    position_ = -1;
    aheadFill_ = 0;
    lastError_ = DiskFileReadFailed;
    if (!reportErrors_) return -1;
    if (!askRetryRead(name_)) failReadError(name_);
  }
}

void DiskFile::enableReadAhead() {
  if (!ahead_) ahead_ = std::make_unique<uint8_t[]>(kReadAheadSize);
}

// Keeps position_ up to date itself. Held bytes always start at or before
// position_ and the system's position is at their end, so once they are
// used up the two positions agree.
int64_t DiskFile::bufferedRead(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  for (;;) {
    const int64_t heldEnd = aheadStart_ + static_cast<int64_t>(aheadFill_);
    if (aheadFill_ > 0 && position_ < heldEnd && done < count) {
      const size_t take = std::min(count - done, static_cast<size_t>(heldEnd - position_));
      std::memcpy(out + done, ahead_.get() + (position_ - aheadStart_), take);
      position_ += static_cast<int64_t>(take);
      done += take;
    }
    if (position_ == heldEnd) aheadFill_ = 0;
    if (done == count) return static_cast<int64_t>(done);
    if (count - done >= kDirectReadSize) {
      const int64_t got = rawRead(out + done, count - done);
      if (got == -1) return failBufferedRead(done);
      position_ += got;
      return static_cast<int64_t>(done) + got;
    }
    const int64_t got = rawRead(ahead_.get(), kReadAheadSize);
    if (got == -1) return failBufferedRead(done);
    if (got == 0) return static_cast<int64_t>(done);
    aheadStart_ = position_;
    aheadFill_ = static_cast<size_t>(got);
  }
}

// The read is retried from its start by unbuffered reads, so the system's
// position goes back to where it began: `done` bytes were already handed
// out from held ones.
int64_t DiskFile::failBufferedRead(size_t done) {
  nativeSeek(handle_, position_ - static_cast<int64_t>(done), SeekBegin);
  return -1;
}

bool DiskFile::seekWithinReadAhead(int64_t offset, SeekOrigin origin) {
  if (aheadFill_ == 0 || origin == SeekEnd || position_ < 0) return false;
  const int64_t target = origin == SeekBegin ? offset : position_ + offset;
  const int64_t heldEnd = aheadStart_ + static_cast<int64_t>(aheadFill_);
  if (target < aheadStart_ || target > heldEnd) return false;
  position_ = target;
  if (position_ == heldEnd) aheadFill_ = 0;
  return true;
}

bool DiskFile::dropReadAhead() {
  if (aheadFill_ == 0) return true;
  aheadFill_ = 0;
  position_ = nativeSeek(handle_, position_, SeekBegin);
  return position_ != -1;
}

int64_t DiskFile::rawRead(void* buffer, size_t count) {
  const int64_t got = nativeRead(handle_, buffer, count);
  if (got != -1) return got;
  const FileFailure cause = lastFileFailure();
  if (count > kDeviceReadLimit && nativeIsCharOrPipe(handle_)) {
    return nativeRead(handle_, buffer, kDeviceReadLimit);
  }
  if (count > kLockedReadLimit && cause == FileLockViolation) {
    return nativeRead(handle_, buffer, kLockedReadLimit);
  }
  return -1;
}

bool DiskFile::write(const void* buffer, size_t count) {
  if (count == 0) return true;
  written_ = true;
  dropReadAhead();
  for (;;) {
    size_t done = 0;
    if (nativeWrite(handle_, buffer, count, &done)) {
      if (position_ >= 0) position_ += static_cast<int64_t>(count);
      return true;
    }
    position_ = -1;
    if (!reportErrors_) return false;
    if (!askRetryWrite(name_)) failWriteError(nullptr, name_);
    // The retry writes the whole block again, over what the failed call wrote.
    if (done > 0 && done < count) seek(-static_cast<int64_t>(done), SeekCurrent);
  }
}

bool DiskFile::trySeek(int64_t offset, SeekOrigin origin) {
  if (!isOpen()) return true;
  if (seekWithinReadAhead(offset, origin)) return true;
  // With bytes held ahead, the system's position is past the one the
  // caller knows.
  const bool systemAhead = aheadFill_ > 0;
  aheadFill_ = 0;
  if (systemAhead && origin == SeekCurrent) {
    offset += position_;
    origin = SeekBegin;
  }
  // Header walks seek to where they already are after most reads.
  if (origin == SeekBegin && offset == position_ && offset >= 0) return true;
  position_ = nativeSeek(handle_, offset, origin);
  return position_ != -1;
}

void DiskFile::seek(int64_t offset, SeekOrigin origin) {
  if (!trySeek(offset, origin) && reportErrors_) failSeekError(name_);
}

int64_t DiskFile::tell() {
  if (isOpen() && position_ >= 0) return position_;
  const int64_t position = isOpen() ? nativeSeek(handle_, 0, SeekCurrent) : -1;
  position_ = position;
  if (position == -1 && reportErrors_) failSeekError(name_);
  return position;
}

int64_t DiskFile::length() {
  const int64_t position = tell();
  seek(0, SeekEnd);
  const int64_t end = tell();
  seek(position, SeekBegin);
  return end;
}

void DiskFile::truncateAndRewind(int64_t size) {
  if (!isOpen() || size < 0 || !dropReadAhead()) return;
  nativeSetLength(handle_, size);
  // Where that leaves the system's position depends on the system.
  position_ = -1;
  seek(0, SeekBegin);
}

bool DiskFile::isCharOrPipe() { return isOpen() && nativeIsCharOrPipe(handle_); }

void DiskFile::setTimes(TimeStamp mtime, TimeStamp ctime, TimeStamp atime) {
  if (!isOpen()) return;
  // Data still in the system's buffers could be written after the times are
  // set and stamp a new modification time over them.
  if (createFlags_ != kNotCreated && (createFlags_ & kCreateWriteOnly) == 0) nativeFlush(handle_);
  nativeSetTimes(handle_, mtime, ctime, atime);
}

}  // namespace vek
