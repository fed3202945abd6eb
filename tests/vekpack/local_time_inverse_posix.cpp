/*
 * Turns local clock parts into 100 ns units since 1601 by way of mktime and the process's time
 * zone.
 */
#include <time.h>

#include "local_time_inverse.h"

namespace vek {

uint64_t utcFromLocal(const LocalClock& clock) {
  tzset();
  struct tm local {};
  local.tm_year = clock.year - 1900;
  local.tm_mon = clock.month - 1;
  local.tm_mday = clock.day;
  local.tm_hour = clock.hour;
  local.tm_min = clock.minute;
  local.tm_sec = clock.second;
  local.tm_isdst = -1;  // the zone's rule for that date decides
  const time_t seconds = mktime(&local);
  if (seconds == static_cast<time_t>(-1)) return 0;
  // 1970 begins 11644473600 seconds after 1601, so Unix second 0 gives 116444736000000000.
  return static_cast<uint64_t>(seconds + 11644473600) * 10000000u + clock.remainder;
}

}  // namespace vek
