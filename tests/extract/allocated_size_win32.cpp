/*
 * Asks Windows for the allocation size of a file through a handle opened for its attributes alone;
 * a failed open and a failed query both come back as 0.
 */
#include <windows.h>

#include "allocated_size.h"

namespace vek {

uint64_t allocatedSize(const std::filesystem::path& file) {
  HANDLE handle = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  FILE_STANDARD_INFO info{};
  const bool known = GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) != 0;
  CloseHandle(handle);
  return known ? static_cast<uint64_t>(info.AllocationSize.QuadPart) : 0;
}

}  // namespace vek
