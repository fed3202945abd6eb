#pragma once
#include <cstddef>

#include "app/process_services.h"

namespace vek {

// Publishes the command line for programs started later: "sfxcmd" gets the
// whole text and, when it holds a parameter, "sfxpar" the text after the
// first one (the program name), from its first non-blank character on.
void publishCommandLine(const char16_t* commandLine);

// The "sfxstime" form of a local time: year-month-day-hour-minute-second-ms.
void formatStartTime(const LocalTime& time, char16_t* buffer, size_t size);

// Sets "sfxname" to the module path and "sfxstime" to the current local time.
void publishModuleAndStartTime(const char16_t* modulePath);

}  // namespace vek
