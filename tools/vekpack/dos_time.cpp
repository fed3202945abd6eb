/*
 * Packs local time parts into 32-bit DOS times for a block, clamping what does not fit, and builds
 * the extended field that restores what DOS times lose: the odd second and the sub-second
 * remainder.
 */
#include "dos_time.h"

namespace vek::pack {

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
// The last DOS time of the last year: 2107-12-31 23:59:58.
constexpr uint32_t kLastDosTime = (uint32_t{127} << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
// 1980-01-01 00:00:00.
constexpr uint32_t kFirstDosTime = (1u << 21) | (1u << 16);

void appendLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// How many of the remainder's three bytes must be stored: the low zero
// bytes are left out, the stored ones are its high end.
int remainderBytes(uint32_t remainder) {
  if (remainder == 0) return 0;
  // 0x120000 needs one byte, 0x123400 two and 0x123456 three.
  if ((remainder & 0xFFFF) == 0) return 1;
  if ((remainder & 0xFF) == 0) return 2;
  return 3;
}

}  // namespace

// Only the year is checked; the other parts must already be in range, or they would spill into
// neighbouring bit fields.
bool dosTimeOf(const LocalTimeParts& parts, uint32_t& dosTime) {
  if (parts.year < kFirstYear || parts.year > kLastYear) return false;
  dosTime = (static_cast<uint32_t>(parts.year - kFirstYear) << 25) | (static_cast<uint32_t>(parts.month) << 21) |
            (static_cast<uint32_t>(parts.day) << 16) | (static_cast<uint32_t>(parts.hour) << 11) |
            (static_cast<uint32_t>(parts.minute) << 5) | static_cast<uint32_t>(parts.second / 2);
  return true;
}

uint32_t blockDosTime(uint64_t time) {
  LocalTimeParts parts;
  uint32_t dosTime = 0;
  if (time == 0 || !toLocalParts(time, parts)) return kFirstDosTime;
  if (dosTimeOf(parts, dosTime)) return dosTime;
  // The conversion succeeded here, so `parts.year` is set: 2110 becomes the last DOS time, 1975
  // the first.
  return parts.year > kLastYear ? kLastDosTime : kFirstDosTime;
}

std::vector<uint8_t> extendedTimes(const EntryTimes& times) {
  const uint64_t values[3] = {times.modified, times.created, times.accessed};
  uint16_t flags = 0;
  std::vector<uint8_t> fields;
  for (int i = 0; i < 3; i++) {
    LocalTimeParts parts;
    uint32_t dosTime = 0;
    if (values[i] == 0 || !toLocalParts(values[i], parts) || !dosTimeOf(parts, dosTime)) continue;
    const int count = remainderBytes(parts.remainder);
    // Bit 8 marks the time as present, 4 adds the second lost to the 2-second step, and the low
    // two bits count the remainder bytes.
    const uint32_t group = 0x8 | (parts.second % 2 != 0 ? 0x4 : 0) | static_cast<uint32_t>(count);
    // Modification takes the top four bits, creation the next, access the next; the lowest four
    // stay 0.
    flags |= static_cast<uint16_t>(group << (12 - 4 * i));
    // The modification time's DOS time is the block's own field.
    if (i > 0) appendLittle(fields, dosTime, 4);
    // With remainder 0x123400 the count is 2, so the shift by 8 leaves 0x1234, stored as 34 12.
    appendLittle(fields, parts.remainder >> (8 * (3 - count)), count);
  }
  if (flags == 0) return {};
  std::vector<uint8_t> out;
  appendLittle(out, flags, 2);
  out.insert(out.end(), fields.begin(), fields.end());
  return out;
}

}  // namespace vek::pack
