#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// Reads a byte buffer as a bit stream, most significant bit of each byte
// first. Peeking loads eight bytes at the byte position, so the buffer keeps
// that many readable bytes of slack past any position a decoder can reach.
struct BitReader {
  const uint8_t* buffer = nullptr;
  int32_t pos = 0;   // byte that holds the next unread bit
  uint32_t bit = 0;  // bits of that byte already consumed, 0 to 7

  uint32_t peekBits16() const { return static_cast<uint32_t>((load64() << bit) >> 48); }
  uint32_t peekBits32() const { return static_cast<uint32_t>((load64() << bit) >> 32); }
  void skipBits(uint32_t count) {
    bit += count;
    pos += static_cast<int32_t>(bit >> 3);
    bit &= 7;
  }
  void alignToByte() {
    if (bit != 0) {
      pos++;
      bit = 0;
    }
  }
  // The next `count` bits (0 to 16) as a number.
  uint32_t readBits(uint32_t count) {
    const uint32_t value = peekBits16() >> (16 - count);
    skipBits(count);
    return value;
  }

 private:
  uint64_t load64() const {
    uint64_t value;
    std::memcpy(&value, buffer + pos, sizeof value);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
  }
};
