#pragma once
#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

// Platform seam of the file layer: the system's own calls, one job per
// function, without the layer's rules. Each call that takes a name is tried
// on Windows with the name as given and, when that fails and a long form
// (\\?\) can be built, once more with the long form. The POSIX side hands
// names to the system as UTF-8 with '/' between components, and refuses
// names longer than the module's path buffer.

// A file descriptor or a Windows handle; kNoHandle when closed.
using NativeHandle = intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// The causes of failure that the layer tells apart.
enum FileFailure {
  FileNoFailure,
  FileNotFound,      // the file itself is missing
  FilePathNotFound,  // a folder on the way is missing
  FileExists,
  FileLockViolation,
  FileNoMoreFiles,
  FileOtherFailure,
};
// The cause of the last failed system call on this thread.
FileFailure lastFileFailure();

struct FileAccess {
  bool read;
  bool write;
  bool shareRead;   // others may read meanwhile (Windows only)
  bool shareWrite;  // others may write meanwhile (Windows only)
  bool createNew = false;  // create only where nothing has the name
};

// An existing file, for sequential reading.
NativeHandle nativeOpen(const char16_t* name, FileAccess access);
// A new file, or an existing one emptied (with createNew: a new file only).
NativeHandle nativeCreate(const char16_t* name, FileAccess access);
bool nativeClose(NativeHandle handle);

// Bytes read, 0 at the end, -1 on failure.
int64_t nativeRead(NativeHandle handle, void* buffer, size_t count);
// Writes all `count` bytes; `done` receives how many were written, also when
// the call fails part of the way.
bool nativeWrite(NativeHandle handle, const void* buffer, size_t count, size_t* done);

enum SeekOrigin { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };
// The new position, or -1 on failure.
int64_t nativeSeek(NativeHandle handle, int64_t offset, SeekOrigin origin);
// Makes the file `length` bytes long, cutting or extending it; the file
// position is undefined afterwards.
bool nativeSetLength(NativeHandle handle, int64_t length);
bool nativeFlush(NativeHandle handle);
bool nativeIsCharOrPipe(NativeHandle handle);
// Absent times are left as they are.
bool nativeSetTimes(NativeHandle handle, TimeStamp mtime, TimeStamp ctime, TimeStamp atime);

bool nativeCreateDirectory(const char16_t* name);
// Also for folders; absent times are left as they are.
bool nativeSetTimesByName(const char16_t* name, TimeStamp mtime, TimeStamp ctime,
                          TimeStamp atime);

}  // namespace vek
