#pragma once
#include <bit>
#include <cstdint>

namespace vek {

// The alphabets of the 5.0 compressed stream, its symbols, and how lengths
// and distances map onto slots.

inline constexpr uint32_t kMainSymbols = 306;
inline constexpr uint32_t kDistanceSymbols = 64;
inline constexpr uint32_t kLowDistanceSymbols = 16;
inline constexpr uint32_t kRepeatLengthSymbols = 44;
// Code lengths 0-15 and four run codes: the alphabet the tables are sent in.
inline constexpr uint32_t kLengthTableSymbols = 20;
// The four tables' code lengths, sent one after another in this order.
inline constexpr uint32_t kAllCodeLengths =
    kMainSymbols + kDistanceSymbols + kLowDistanceSymbols + kRepeatLengthSymbols;
inline constexpr uint32_t kMaxCodeBits = 15;

// Main symbols: 0-255 literal bytes, then these.
inline constexpr uint32_t kSymbolFilter = 256;
inline constexpr uint32_t kSymbolLastLength = 257;
inline constexpr uint32_t kSymbolRepeat0 = 258;  // 258-261: repeated distance 0-3
inline constexpr uint32_t kSymbolMatch0 = 262;   // 262-305: new match, length slot 0-43

inline constexpr uint32_t kMinCodedLength = 2;
inline constexpr uint32_t kMaxCodedLength = 4097;

// A slot with its extra bits: the value to send is `extra` in `bits` bits.
struct SlotCode {
  uint32_t slot;
  uint32_t bits;
  uint32_t extra;
};

// Length kMinCodedLength to kMaxCodedLength.
inline SlotCode lengthSlot(uint32_t length) {
  const uint32_t m = length - 2;
  if (m < 8) return {m, 0, 0};
  const uint32_t h = static_cast<uint32_t>(std::bit_width(m)) - 1;
  const uint32_t bits = h - 2;
  const uint32_t slot = 4 * (h - 1) + ((m >> bits) & 3);
  return {slot, bits, m - ((4 | (slot & 3)) << bits)};
}

// Distance 1 to 2^32 - 1.
inline SlotCode distanceSlot(uint32_t distance) {
  const uint32_t d = distance - 1;
  if (d < 4) return {d, 0, 0};
  const uint32_t h = static_cast<uint32_t>(std::bit_width(d)) - 1;
  const uint32_t bits = h - 1;
  const uint32_t slot = 2 * h + ((d >> bits) & 1);
  return {slot, bits, d - ((2 | (slot & 1)) << bits)};
}

// New matches at longer distances are sent this much shorter: they must be
// longer to pay off. The decoder adds it back.
inline uint32_t lengthBonus(uint32_t distance) {
  // Each comparison as the sign of a 64-bit difference: decoders meet
  // distances in no order a branch could predict.
  const uint64_t d = distance;
  return static_cast<uint32_t>(((0x100 - d) >> 63) + ((0x2000 - d) >> 63) + ((0x40000 - d) >> 63));
}

}  // namespace vek
