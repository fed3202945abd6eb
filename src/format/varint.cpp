/*
 * Encodes, measures and decodes the headers' variable-length integers, one 7-bit group per loop
 * step.
 */
#include "format/varint.h"

namespace vek {

size_t encodeVarint(uint64_t value, uint8_t* out) {
  size_t length = 0;
  while (value >= 0x80) {
    // 300 becomes 0xAC 0x02: the cast keeps the low eight bits.
    out[length++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  out[length++] = static_cast<uint8_t>(value);
  return length;
}

size_t varintLength(uint64_t value) {
  size_t length = 1;
  while (value >= 0x80) {
    value >>= 7;
    length++;
  }
  return length;
}

size_t decodeVarint(const uint8_t* data, size_t size, uint64_t& value) {
  uint64_t result = 0;
  uint32_t shift = 0;
  for (size_t i = 0; i < size; i++, shift += 7) {
    // Shifting by 64 or more is undefined, yet the scan continues to find the last byte.
    if (shift < 64) result |= static_cast<uint64_t>(data[i] & 0x7F) << shift;
    if (data[i] < 0x80) {
      value = result;
      return i + 1;
    }
  }
  value = 0;
  return 0;
}

}  // namespace vek
