#pragma once
#include <cstdint>

namespace vek {

// What a reader of the older block format does with a stored local time: the
// parts in the system's local time zone (TZ on POSIX) back to a Windows time
// (100 ns since 1601, UTC). 0 when the parts are no valid time.
struct LocalClock {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  uint32_t remainder = 0;  // 100 ns units below the second
};

uint64_t utcFromLocal(const LocalClock& clock);

// A DOS date and time as local parts.
LocalClock clockFromDos(uint32_t dosTime);

}  // namespace vek
