#pragma once
#include "base/time_stamp.h"

namespace vek {

// The current system time (UTC).
TimeStamp currentSystemTime();

}  // namespace vek
