/*
 * Turns names, sizes and times into terminal text and measures how many columns a text takes. The
 * formatters write into the caller's buffer and keep no state between calls; the separator and the
 * calendar conversion are supplied per platform.
 */
#include "console/display.h"

#include "base/format_text.h"
#include "base/path_names.h"

namespace vek {

void makeDisplayName(const char16_t* name, char16_t* buffer, size_t size, bool keepLineBreaks) {
  if (size == 0) return;
  size_t used = 0;
  // `used + 1 < size` keeps one place for the terminator, so a longer name is cut at its end.
  for (const char16_t* p = name; *p != 0 && used + 1 < size; ++p) {
    char16_t c = *p;
    if (isPathSeparator(c)) {
      c = kDisplaySeparator;
    } else if ((c < 0x20 && !(keepLineBreaks && c == u'\n')) || (c >= 0x7F && c < 0xA0)) {
      c = u'?';
    }
    buffer[used++] = c;
  }
  buffer[used] = 0;
}

void formatSize(uint64_t value, char16_t* buffer, size_t size) {
  char16_t digits[32];
  size_t count = formatText(digits, 32, u"%llu", static_cast<unsigned long long>(value));
  // A 64-bit value has at most 20 digits and so 6 commas: 26 characters, well within 48.
  char16_t grouped[48];
  size_t used = 0;
  for (size_t i = 0; i < count; ++i) {
    // For 1234567 (count 7) the remainder is 0 at i = 1 and i = 4, which gives 1,234,567. The test
    // `i > 0` keeps 123456 from starting with a comma.
    if (i > 0 && (count - i) % 3 == 0) grouped[used++] = u',';
    grouped[used++] = digits[i];
  }
  grouped[used] = 0;
  formatText(buffer, size, u"%s", grouped);
}

void formatLocalTime(TimeStamp time, char16_t* buffer, size_t size) {
  CalendarTime calendar;
  if (!time.isSet() || !toLocalCalendar(time, &calendar)) {
    formatText(buffer, size, u"");
    return;
  }
  formatText(buffer, size, u"%04d-%02d-%02d %02d:%02d", calendar.year, calendar.month, calendar.day,
             calendar.hour, calendar.minute);
}

size_t unitWidth(char16_t c) {
  // The second half of a surrogate pair adds nothing, because its first half (0xD800 to 0xDBFF)
  // already counts as two columns below.
  if (c >= 0xDC00 && c <= 0xDFFF) return 0;
  bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
              (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
              (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
              (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0xD800 && c <= 0xDBFF);
  return wide ? 2 : 1;
}

size_t displayWidth(const char16_t* text) {
  size_t width = 0;
  for (const char16_t* p = text; *p != 0; ++p) width += unitWidth(*p);
  return width;
}

}  // namespace vek
