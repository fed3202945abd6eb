#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace vek {

// Eight bytes at `p` as a big-endian number.
inline uint64_t loadBigEndian64(const uint8_t* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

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
  uint64_t load64() const { return loadBigEndian64(buffer + pos); }
};

// A BitReader's position with the bits that follow it held in a register,
// for loops that decode many symbols: a symbol's code then is found without
// a memory load standing between it and the previous one. `refill` loads
// eight bytes at the byte position, after which at least 57 bits are held;
// the loop refills often enough that it never reads past them, so that
// skipping bits needs no test. `ensure` reloads only when fewer bits than
// asked for are held: after short codes the next one is found without
// waiting for a load.
class CachedBitReader {
 public:
  static constexpr uint32_t kHeldAfterRefill = 57;

  explicit CachedBitReader(const BitReader& reader)
      : buffer_(reader.buffer), bitPos_(static_cast<uint32_t>(reader.pos) * 8 + reader.bit) {
    refill();
  }
  BitReader reader() const {
    BitReader reader;
    reader.buffer = buffer_;
    reader.pos = pos();
    reader.bit = bitPos_ & 7;
    return reader;
  }

  int32_t pos() const { return static_cast<int32_t>(bitPos_ >> 3); }
  void refill() {
    cache_ = loadBigEndian64(buffer_ + (bitPos_ >> 3)) << (bitPos_ & 7);
    held_ = 64 - (bitPos_ & 7);
  }
  void ensure(uint32_t bits) {
    if (held_ < bits) refill();
  }
  uint32_t peekBits16() const { return static_cast<uint32_t>(cache_ >> 48); }
  uint32_t peekBits32() const { return static_cast<uint32_t>(cache_ >> 32); }
  uint64_t peekBits64() const { return cache_; }
  // The next N bits (1 to 32).
  template <uint32_t N>
  uint32_t peekTop() const {
    return static_cast<uint32_t>(cache_ >> (64 - N));
  }
  void skipBits(uint32_t count) {
    cache_ <<= count;
    bitPos_ += count;
    held_ -= count;
  }
  uint32_t readBits(uint32_t count) {
    const uint32_t value = peekBits16() >> (16 - count);
    skipBits(count);
    return value;
  }

 private:
  const uint8_t* buffer_;
  uint32_t bitPos_;  // from the buffer's start
  uint64_t cache_;   // the next bits, left-aligned
  uint32_t held_;    // how many of them came from the buffer
};

}  // namespace vek
