/*
 * Converts between POSIX file times and 100 ns ticks since 1601, so that tests can compare and set
 * times in one unit.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "file_state.h"

namespace vek {

namespace {

constexpr uint64_t kEpochTicks = 116444736000000000ULL;  // 1970 in Windows time

uint64_t ticksOf(const timespec& time) {
  // Nanoseconds below one tick are dropped: 1 s and 250 ns give kEpochTicks + 10000002.
  return kEpochTicks + static_cast<uint64_t>(time.tv_sec) * 10000000ULL + static_cast<uint64_t>(time.tv_nsec) / 100;
}

timespec timespecOf(uint64_t ticks) {
  timespec time;
  // The subtraction is unsigned, so ticks must not be less than kEpochTicks.
  time.tv_sec = static_cast<time_t>((ticks - kEpochTicks) / 10000000ULL);
  time.tv_nsec = static_cast<long>((ticks - kEpochTicks) % 10000000ULL * 100);
  return time;
}

}  // namespace

bool readFileState(const std::filesystem::path& path, FileState* state) {
  struct stat info;
  // lstat describes a symbolic link itself, not its target.
  if (lstat(path.c_str(), &info) != 0) return false;
  state->modified = ticksOf(info.st_mtim);
  state->accessed = ticksOf(info.st_atim);
  state->created = 0;
  state->readOnly = (info.st_mode & S_IWUSR) == 0;
  return true;
}

void setFileTimes(const std::filesystem::path& path, uint64_t modified, uint64_t accessed, uint64_t) {
  // utimensat expects the access time first.
  const timespec times[2] = {timespecOf(accessed), timespecOf(modified)};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

bool hasCreationTimes() { return false; }

}  // namespace vek
