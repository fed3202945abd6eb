/*
 * Sets a file's modification time through utimensat.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "file_times.h"

namespace vek {

void setModifiedTime(const std::filesystem::path& path, int64_t seconds, uint32_t nanoseconds) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // The first slot is the access time; UTIME_OMIT leaves it unchanged and its tv_sec unused.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = seconds;
  times[1].tv_nsec = nanoseconds;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}  // namespace vek
