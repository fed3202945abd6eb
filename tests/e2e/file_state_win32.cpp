/*
 * Reads and sets file times and the read-only attribute through the Win32 API, where a FILETIME
 * already counts the ticks that FileState uses and only its two 32-bit halves need joining or
 * splitting.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "file_state.h"

namespace vek {

namespace {

uint64_t ticksOf(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME fileTimeOf(uint64_t ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

}  // namespace

bool readFileState(const std::filesystem::path& path, FileState* state) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  state->modified = ticksOf(data.ftLastWriteTime);
  state->accessed = ticksOf(data.ftLastAccessTime);
  state->created = ticksOf(data.ftCreationTime);
  state->readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return true;
}

void setFileTimes(const std::filesystem::path& path, uint64_t modified, uint64_t accessed, uint64_t created) {
  // Backup semantics let CreateFileW open a folder as well as a file, and attribute access is all
  // that SetFileTime needs.
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  const FILETIME m = fileTimeOf(modified), a = fileTimeOf(accessed), c = fileTimeOf(created);
  // EXPECT rather than ASSERT, which would return at a failure and leave the handle open.
  EXPECT_TRUE(SetFileTime(file, &c, &a, &m)) << path;
  CloseHandle(file);
}

bool hasCreationTimes() { return true; }

}  // namespace vek
