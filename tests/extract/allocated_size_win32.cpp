#include <windows.h>

#include "allocated_size.h"

namespace vek {

uint64_t allocatedSize(const std::filesystem::path& file) {
  DWORD high = 0;
  const DWORD low = GetCompressedFileSizeW(file.c_str(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return 0;
  return uint64_t{high} << 32 | low;
}

}  // namespace vek
