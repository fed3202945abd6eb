#pragma once
#include "base/time_stamp.h"

// The current system time (UTC).
TimeStamp currentSystemTime();
