#pragma once
#include <cstdint>
#include <vector>

#include "entry_header.h"
#include "local_time.h"

namespace vek::pack {

// Local parts as a DOS date and time (2-second steps, years 1980 to 2107).
// False when the year is outside that range.
bool dosTimeOf(const LocalTimeParts& parts, uint32_t& dosTime);

// The DOS field of a block: the modification time in local time. A time the
// field cannot hold (none, or outside its years) becomes its nearest end.
uint32_t blockDosTime(uint64_t time);

// The extended-time field that makes the given times exact to 100 ns: a flag
// word with a 4-bit group per time (modification, creation, access), the
// creation and access times' own DOS times, and the sub-second bytes. Times
// that are 0 or that a DOS time cannot hold are left out. Empty when no time
// is left.
std::vector<uint8_t> extendedTimes(const EntryTimes& times);

}  // namespace vek::pack
