#include "io/local_time.h"

namespace vek {

// The range of Windows file times, checked by hand because not every
// system's own conversion refuses a day that does not exist.
bool isValidDate(const LocalTimeParts& parts) {
  static constexpr uint8_t kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (parts.year < 1601 || parts.year > 30827 || parts.month < 1 || parts.month > 12) return false;
  if (parts.day < 1 || parts.day > kMonthDays[parts.month - 1]) return false;
  const bool leap = (parts.year % 4 == 0 && parts.year % 100 != 0) || parts.year % 400 == 0;
  if (parts.month == 2 && parts.day == 29 && !leap) return false;
  return parts.hour < 24 && parts.minute < 60 && parts.second < 60;
}

TimeStamp fromDosTime(uint32_t dosTime) {
  LocalTimeParts parts;
  parts.second = static_cast<uint16_t>((dosTime & 0x1F) * 2);
  parts.minute = static_cast<uint16_t>((dosTime >> 5) & 0x3F);
  parts.hour = static_cast<uint16_t>((dosTime >> 11) & 0x1F);
  parts.day = static_cast<uint16_t>((dosTime >> 16) & 0x1F);
  parts.month = static_cast<uint16_t>((dosTime >> 21) & 0x0F);
  parts.year = static_cast<uint16_t>(1980 + (dosTime >> 25));
  return fromLocalParts(parts);
}

}  // namespace vek
