#pragma once
#include <cstdint>

namespace vek::pack {

// A moment as the local clock shows it, with the part below a second in
// 100-nanosecond units.
struct LocalTimeParts {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  uint32_t remainder = 0;  // 0 to 9,999,999
};

// A Windows time (100 ns since 1601, UTC) in the system's local time zone
// (on POSIX the C library's, so TZ applies). False when the system cannot
// convert it.
bool toLocalParts(uint64_t time, LocalTimeParts& parts);

}  // namespace vek::pack
