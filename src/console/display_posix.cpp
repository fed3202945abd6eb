/*
 * Supplies the POSIX display separator and converts file times to local calendar time by way of
 * Unix seconds.
 */
#include <time.h>

#include "console/display.h"

namespace vek {

const char16_t kDisplaySeparator = u'/';

bool toLocalCalendar(TimeStamp time, CalendarTime* calendar) {
  uint64_t seconds = time.value() / TimeStamp::kTicksPerSecond;
  // The subtraction below is unsigned, so a time before 1970 would wrap to a huge value; it is
  // reported as not convertible instead.
  if (seconds < TimeStamp::kUnixEpochSeconds) return false;
  time_t unixSeconds = static_cast<time_t>(seconds - TimeStamp::kUnixEpochSeconds);
  tm local;
  if (!localtime_r(&unixSeconds, &local)) return false;
  *calendar = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
  return true;
}

}  // namespace vek
