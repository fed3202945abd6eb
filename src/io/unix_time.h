#pragma once
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

// Conversions between TimeStamp and POSIX times (seconds and nanoseconds
// since 1970). TimeStamp counts 100 ns, so the last two digits of the
// nanoseconds are dropped.

// Times before 1601 or beyond the TimeStamp range are absent.
TimeStamp timeFromUnix(int64_t seconds, uint32_t nanoseconds);

// `time` must be set.
void unixFromTime(TimeStamp time, int64_t* seconds, uint32_t* nanoseconds);

}  // namespace vek
