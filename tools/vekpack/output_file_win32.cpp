/*
 * Implements the output file on Win32 handles, with UTF-8 paths converted to UTF-16 for each call.
 * Every write names its offset: appends pass size_, rewrites pass the caller's offset. The
 * system's file pointer therefore never decides where data lands, and size_ must stay equal to the
 * end of the appended data. A handle_ of -1 means closed, which is also the value of
 * INVALID_HANDLE_VALUE.
 */
#include <windows.h>

#include "output_file.h"
#include "pack_error.h"
#include "system_error_text.h"
#include "wide_path.h"

namespace vek::pack {

namespace {

// Works because wchar_t has 16 bits on Windows. The pointer belongs to `wide`, which is why
// callers keep the converted path in a local variable during the call.
const wchar_t* apiName(const std::u16string& wide) { return reinterpret_cast<const wchar_t*>(wide.c_str()); }

void writeFully(HANDLE handle, const void* data, size_t size, uint64_t offset, const std::string& path) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // On a handle opened without FILE_FLAG_OVERLAPPED the write still completes before returning;
    // the structure only supplies the offset, split into two 32-bit halves.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // WriteFile takes a 32-bit count, so larger data goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes at least three calls.
    const DWORD ask = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(handle, p, ask, &done, &at)) {
      throw PackError("cannot write '" + path + "': " + lastSystemErrorText());
    }
    p += done;
    size -= done;
    offset += done;
  }
}

}  // namespace

OutputFile::~OutputFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool OutputFile::createNew(const std::string& path) {
  const std::u16string wide = widePath(path);
  // CREATE_NEW fails on an existing name instead of opening it. Others may read the file while it
  // is being written, but not write to it.
  HANDLE handle = CreateFileW(apiName(wide), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw PackError("cannot create '" + path + "': " + lastSystemErrorText());
  }
  path_ = path;
  handle_ = reinterpret_cast<intptr_t>(handle);
  size_ = 0;
  return true;
}

void OutputFile::append(const void* data, size_t size) {
  writeFully(reinterpret_cast<HANDLE>(handle_), data, size, size_, path_);
  size_ += size;
}

void OutputFile::writeAt(uint64_t offset, const void* data, size_t size) {
  writeFully(reinterpret_cast<HANDLE>(handle_), data, size, offset, path_);
}

void OutputFile::truncate(uint64_t size) {
  HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile cuts at the file pointer, so the pointer has to be moved first.
  if (!SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
    throw PackError("cannot write '" + path_ + "': " + lastSystemErrorText());
  }
  size_ = size;
}

// Windows runs a program by its name, not by a permission bit.
void OutputFile::makeExecutable() {}

void OutputFile::close() {
  HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  // Cleared first, so that the destructor does not close the handle a second time if this throws.
  handle_ = -1;
  if (!CloseHandle(handle)) throw PackError("cannot write '" + path_ + "': " + lastSystemErrorText());
}

void replaceFile(const std::string& from, const std::string& to) {
  const std::u16string wideFrom = widePath(from);
  const std::u16string wideTo = widePath(to);
  // Without the flag the move would fail when `to` exists. Moving to another volume is not allowed
  // for, so both names must be on the same one.
  if (!MoveFileExW(apiName(wideFrom), apiName(wideTo), MOVEFILE_REPLACE_EXISTING)) {
    throw PackError("cannot rename '" + from + "' to '" + to + "': " + lastSystemErrorText());
  }
}

void removeFile(const std::string& path) {
  const std::u16string wide = widePath(path);
  DeleteFileW(apiName(wide));
}

bool isFolder(const std::string& path) {
  const std::u16string wide = widePath(path);
  const DWORD attributes = GetFileAttributesW(apiName(wide));
  // The failure value has all bits set, the directory bit included, so it must be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace vek::pack
