#include "io/native_file.h"

#include "io/file_attributes.h"
#include "io/file_system.h"
#include "io/native_win32.h"

namespace vek {

namespace {

// Larger calls are split; reads may come back short anyway.
constexpr DWORD kLargestCall = 1u << 30;

HANDLE handleOf(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD rightsOf(FileAccess access) {
  return (access.read ? GENERIC_READ : 0) | (access.write ? GENERIC_WRITE : 0);
}

DWORD sharingOf(FileAccess access) {
  return (access.shareRead ? FILE_SHARE_READ : 0) | (access.shareWrite ? FILE_SHARE_WRITE : 0);
}

// Absent times are passed as null, which leaves them as they are.
bool setFileTimes(HANDLE handle, TimeStamp mtime, TimeStamp ctime, TimeStamp atime) {
  const FILETIME modified = fileTimeOf(mtime);
  const FILETIME created = fileTimeOf(ctime);
  const FILETIME accessed = fileTimeOf(atime);
  // SetFileTime takes creation, access and write time in that order, unlike this function's own
  // parameters.
  return SetFileTime(handle, ctime.isSet() ? &created : nullptr, atime.isSet() ? &accessed : nullptr,
                     mtime.isSet() ? &modified : nullptr) != FALSE;
}

}  // namespace

// Meaningful only right after a failed call, since later system calls may overwrite the value.
FileFailure lastFileFailure() {
  switch (GetLastError()) {
    case ERROR_SUCCESS:
      return FileNoFailure;
    case ERROR_FILE_NOT_FOUND:
      return FileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return FilePathNotFound;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return FileExists;
    case ERROR_LOCK_VIOLATION:
      return FileLockViolation;
    case ERROR_NO_MORE_FILES:
      return FileNoMoreFiles;
    default:
      return FileOtherFailure;
  }
}

NativeHandle nativeOpen(const char16_t* name, FileAccess access) {
  const HANDLE handle = withLongForm(name, INVALID_HANDLE_VALUE, [&](const wchar_t* n) {
    return CreateFileW(n, rightsOf(access), sharingOf(access), nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  });
  return reinterpret_cast<NativeHandle>(handle);
}

NativeHandle nativeCreate(const char16_t* name, FileAccess access) {
  const HANDLE handle = withLongForm(name, INVALID_HANDLE_VALUE, [&](const wchar_t* n) {
    const DWORD make = access.createNew ? CREATE_NEW : CREATE_ALWAYS;
    return CreateFileW(n, rightsOf(access), sharingOf(access), nullptr, make, 0, nullptr);
  });
  return reinterpret_cast<NativeHandle>(handle);
}

bool nativeClose(NativeHandle handle) { return CloseHandle(handleOf(handle)) != FALSE; }

int64_t nativeRead(NativeHandle handle, void* buffer, size_t count) {
  // Clamped before the cast to 32 bits: a count of exactly 4 GiB would otherwise become 0 and the
  // result would look like the end of the file.
  const DWORD asked = count > kLargestCall ? kLargestCall : static_cast<DWORD>(count);
  DWORD got = 0;
  if (!ReadFile(handleOf(handle), buffer, asked, &got, nullptr)) return -1;
  return got;
}

bool nativeWrite(NativeHandle handle, const void* buffer, size_t count, size_t* done) {
  const char* bytes = static_cast<const char*>(buffer);
  *done = 0;
  // 2.5 GiB goes out as chunks of 1, 1 and 0.5 GiB. `done` grows before the result is checked, so
  // it includes what a failing call still wrote; a call that writes nothing ends the loop, which
  // could otherwise spin forever.
  while (*done < count) {
    const size_t left = count - *done;
    const DWORD chunk = left > kLargestCall ? kLargestCall : static_cast<DWORD>(left);
    DWORD put = 0;
    const BOOL ok = WriteFile(handleOf(handle), bytes + *done, chunk, &put, nullptr);
    *done += put;
    if (!ok || put == 0) return false;
  }
  return true;
}

int64_t nativeSeek(NativeHandle handle, int64_t offset, SeekOrigin origin) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  // SeekOrigin has the values of FILE_BEGIN, FILE_CURRENT and FILE_END, so the cast needs no
  // table.
  if (!SetFilePointerEx(handleOf(handle), distance, &position, static_cast<DWORD>(origin))) return -1;
  return position.QuadPart;
}

bool nativeSetLength(NativeHandle handle, int64_t length) {
  // SetEndOfFile cuts or extends at the current position, hence the seek first.
  return nativeSeek(handle, length, SeekBegin) == length && SetEndOfFile(handleOf(handle)) != FALSE;
}

bool nativeFlush(NativeHandle handle) { return FlushFileBuffers(handleOf(handle)) != FALSE; }

bool nativeIsCharOrPipe(NativeHandle handle) {
  const DWORD type = GetFileType(handleOf(handle));
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool nativeSetTimes(NativeHandle handle, TimeStamp mtime, TimeStamp ctime, TimeStamp atime) {
  return setFileTimes(handleOf(handle), mtime, ctime, atime);
}

bool nativeCreateDirectory(const char16_t* name) {
  // Stands as the error when the plain call is skipped and the folder exists. Win32 strips a
  // trailing dot or space from a plain name, so `a.` would create `a` instead.
  DWORD error = ERROR_ALREADY_EXISTS;
  if (!endsWithDotOrSpace(name)) {
    if (CreateDirectoryW(asWide(name), nullptr)) return true;
    error = GetLastError();
  }
  // The long form is for names the plain call cannot reach; an existing
  // folder keeps the plain call's error.
  if (exists(name)) {
    // The lookup in `exists` makes system calls of its own, so the saved error is put back for
    // lastFileFailure.
    SetLastError(error);
    return false;
  }
  return withLongForm(
             name, FALSE, [](const wchar_t* n) { return CreateDirectoryW(n, nullptr); }, false) !=
         FALSE;
}

bool nativeSetTimesByName(const char16_t* name, TimeStamp mtime, TimeStamp ctime,
                          TimeStamp atime) {
  // Backup semantics open folders as well as files.
  const HANDLE handle = withLongForm(name, INVALID_HANDLE_VALUE, [](const wchar_t* n) {
    return CreateFileW(n, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool set = setFileTimes(handle, mtime, ctime, atime);
  CloseHandle(handle);
  return set;
}

// The operations of file_system.h that are one system call each.

uint32_t getAttributes(const char16_t* name) {
  // INVALID_FILE_ATTRIBUTES has the same value as kInvalidAttributes, so failure passes through
  // unchanged.
  return withLongForm(name, static_cast<DWORD>(INVALID_FILE_ATTRIBUTES), GetFileAttributesW);
}

bool setAttributes(const char16_t* name, uint32_t attributes) {
  return withLongForm(name, FALSE, [&](const wchar_t* n) {
           return SetFileAttributesW(n, attributes);
         }) != FALSE;
}

// DeleteFileW refuses read-only files; such a file needs clearAttributes beforehand.
bool deleteFile(const char16_t* name) {
  return withLongForm(name, FALSE, DeleteFileW) != FALSE;
}

// A link to a folder is a folder itself.
bool removeLink(const char16_t* name) {
  const uint32_t attributes = getAttributes(name);
  if (attributes == kInvalidAttributes || (attributes & kAttrReparsePoint) == 0) return false;
  if (attributes & kAttrDirectory) return withLongForm(name, FALSE, RemoveDirectoryW) != FALSE;
  return deleteFile(name);
}

}  // namespace vek
