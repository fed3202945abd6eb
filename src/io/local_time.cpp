#include "io/local_time.h"

namespace vek {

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
