/*
 * Splits a packed 32-bit DOS date and time into calendar fields without checking their ranges.
 */
#include "local_time_inverse.h"

namespace vek {

LocalClock clockFromDos(uint32_t dosTime) {
  LocalClock clock;
  // Five bits hold half the seconds, so 29 means 58.
  clock.second = static_cast<int>(dosTime & 0x1F) * 2;
  clock.minute = static_cast<int>((dosTime >> 5) & 0x3F);
  clock.hour = static_cast<int>((dosTime >> 11) & 0x1F);
  clock.day = static_cast<int>((dosTime >> 16) & 0x1F);
  clock.month = static_cast<int>((dosTime >> 21) & 0x0F);
  clock.year = 1980 + static_cast<int>(dosTime >> 25);
  return clock;
}

}  // namespace vek
