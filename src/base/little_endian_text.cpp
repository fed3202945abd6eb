/*
 * Splits and joins UTF-16 units by value, so the byte order does not depend on the host.
 */
#include "base/little_endian_text.h"

namespace vek {

void wideToLittleEndian(const char16_t* s, uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; i++) {
    bytes[2 * i] = static_cast<uint8_t>(s[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(s[i] >> 8);
    // Tested after the store, so the terminator is written too; without one within count, the
    // output stays unterminated.
    if (s[i] == 0) break;
  }
}

void littleEndianToWide(const uint8_t* bytes, char16_t* buffer, size_t count) {
  for (size_t i = 0; i < count; i++) {
    buffer[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (buffer[i] == 0) break;
  }
}

}  // namespace vek
