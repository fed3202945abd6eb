#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// UTF-16 text as bytes, low byte first: up to and including the terminator,
// at most `count` characters.
void wideToLittleEndian(const char16_t* s, uint8_t* bytes, size_t count);
void littleEndianToWide(const uint8_t* bytes, char16_t* buffer, size_t count);

}  // namespace vek
