#pragma once
#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

// How names, times and sizes are shown on the terminal.

// `name` with the platform's own separator between components and every
// control character (which a name from an archive could use to drive the
// terminal) shown as '?'; line breaks are kept on request, for messages.
void makeDisplayName(const char16_t* name, char16_t* buffer, size_t size,
                     bool keepLineBreaks = false);
// Decimal digits grouped by threes with commas: 1,234,567.
void formatSize(uint64_t value, char16_t* buffer, size_t size);
// Local date and time without seconds, "YYYY-MM-DD hh:mm"; empty for an
// absent time.
void formatLocalTime(TimeStamp time, char16_t* buffer, size_t size);
// Columns a UTF-16 unit takes on a terminal: East Asian wide characters and
// characters beyond the basic plane (counted at their first half) take two.
size_t unitWidth(char16_t c);
size_t displayWidth(const char16_t* text);

// Platform seam: the separator shown between path components.
extern const char16_t kDisplaySeparator;
// Platform seam: a file time as local calendar time; false when it cannot
// be converted.
struct CalendarTime {
  int year, month, day, hour, minute;
};
bool toLocalCalendar(TimeStamp time, CalendarTime* calendar);

}  // namespace vek
