#pragma once
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

// A moment as the local clock shows it, with what is below a second in
// 100-nanosecond units. The older archive format keeps times so.
struct LocalTimeParts {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint32_t remainder = 0;
};

// Whether `parts` name a real date and time (the remainder aside).
bool isValidDate(const LocalTimeParts& parts);
// The UTC time of local `parts`; an unset time when they are not a valid
// date. Local times that a clock change skips or repeats resolve as the
// system resolves them.
TimeStamp fromLocalParts(const LocalTimeParts& parts);
// The local clock reading of `time`.
LocalTimeParts toLocalParts(TimeStamp time);
// A packed DOS date and time (local, two-second steps).
TimeStamp fromDosTime(uint32_t dosTime);

}  // namespace vek
