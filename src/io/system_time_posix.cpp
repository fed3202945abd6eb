/*
 * Reads the realtime clock and converts its seconds and nanoseconds to a TimeStamp.
 */
#include <time.h>

#include "io/system_time.h"
#include "io/unix_time.h"

namespace vek {

TimeStamp currentSystemTime() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return timeFromUnix(now.tv_sec, static_cast<uint32_t>(now.tv_nsec));
}

}  // namespace vek
