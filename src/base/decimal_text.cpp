/*
 * Converts between signed 64-bit integers and decimal text, working on unsigned magnitudes both
 * ways so that the lowest int64_t value survives.
 */
#include "base/decimal_text.h"

#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

int64_t parseInt64(const char16_t* s) {
  const bool negative = *s == u'-';
  if (negative) s++;
  // Unsigned arithmetic: an overflow wraps instead of being undefined.
  uint64_t value = 0;
  for (; isDigitChar(*s); s++) value = value * 10 + static_cast<uint64_t>(*s - u'0');
  return static_cast<int64_t>(negative ? 0 - value : value);
}

void int64ToText(int64_t value, char16_t* buffer, size_t size) {
  char16_t text[21];  // sign and 20 digits
  char16_t* p = text + 20;
  *p = 0;
  // Negating after the cast gives INT64_MIN its magnitude 9223372036854775808, which int64_t
  // cannot hold.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Digits come out last first, so they fill backwards; testing at the end lets 0 write one digit.
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  copyBounded(buffer, p, size);
}

}  // namespace vek
