/*
 * Converts a Unix time to Windows ticks and sets it with SetFileTime.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "file_times.h"

namespace vek {

void setModifiedTime(const std::filesystem::path& path, int64_t seconds, uint32_t nanoseconds) {
  // FILE_FLAG_BACKUP_SEMANTICS is what allows a folder to be opened as well.
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  // Ticks are 100 ns long and start in 1601, 11644473600 seconds before 1970.
  const uint64_t ticks = static_cast<uint64_t>(seconds + 11644473600) * 10000000u + nanoseconds / 100;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  const BOOL done = SetFileTime(file, nullptr, nullptr, &time);
  // Closed before the ASSERT, which returns from the function on failure.
  CloseHandle(file);
  ASSERT_TRUE(done) << path;
}

}  // namespace vek
