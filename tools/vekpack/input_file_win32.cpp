/*
 * Implements InputFile over a Win32 handle, kept as an integer and owned from a successful open
 * until the destructor closes it.
 */
#include <windows.h>

#include "input_file.h"
#include "pack_error.h"
#include "system_error_text.h"
#include "wide_path.h"

namespace vek::pack {

InputFile::InputFile(const std::string& path) : path_(path) {
  const std::u16string wide = widePath(path);
  // Full sharing keeps write or delete access already held by another process from blocking this
  // open.
  HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw PackError("cannot open '" + path + "': " + lastSystemErrorText());
  handle_ = reinterpret_cast<intptr_t>(handle);
}

InputFile::~InputFile() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

size_t InputFile::read(void* buffer, size_t size) {
  size_t total = 0;
  while (total < size) {
    // ReadFile takes a 32-bit count, so a large request is split: 2.5 GiB is asked for as 1, 1 and
    // 0.5 GiB.
    const DWORD ask = size - total > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size - total);
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), static_cast<char*>(buffer) + total, ask, &got, nullptr)) {
      throw PackError("cannot read '" + path_ + "': " + lastSystemErrorText());
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace vek::pack
