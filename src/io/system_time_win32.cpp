/*
 * Joins the two halves of the system's FILETIME into the 64-bit count of a TimeStamp.
 */
#include <windows.h>

#include "io/system_time.h"

namespace vek {

TimeStamp currentSystemTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  TimeStamp time;
  time.setWindows(static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
  return time;
}

}  // namespace vek
