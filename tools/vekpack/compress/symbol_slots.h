#pragma once
#include <cstdint>

// The alphabets of the compressed stream and how lengths and distances map
// onto their slots.

inline constexpr unsigned kMainSymbols = 306;
inline constexpr unsigned kDistanceSymbols = 64;
inline constexpr unsigned kLowDistanceSymbols = 16;
inline constexpr unsigned kRepeatLengthSymbols = 44;
inline constexpr unsigned kLengthTableSymbols = 20;
inline constexpr unsigned kAllCodeLengths =
    kMainSymbols + kDistanceSymbols + kLowDistanceSymbols + kRepeatLengthSymbols;
inline constexpr unsigned kMaxCodeBits = 15;

inline constexpr unsigned kSymbolFilter = 256;
inline constexpr unsigned kSymbolLastLength = 257;
inline constexpr unsigned kSymbolRepeat0 = 258;  // 258-261: repeated distance 0-3
inline constexpr unsigned kSymbolMatch0 = 262;   // 262-305: new match, length slot 0-43

inline constexpr uint32_t kMinCodedLength = 2;
inline constexpr uint32_t kMaxCodedLength = 4097;

// A slot with its extra bits: the value to send is `extra` in `bits` bits.
struct SlotCode {
  uint32_t slot;
  uint32_t bits;
  uint32_t extra;
};

inline unsigned highestBit(uint32_t value) { return 31u - static_cast<unsigned>(__builtin_clz(value)); }

// Length 2 to 4097.
inline SlotCode lengthSlot(uint32_t length) {
  const uint32_t m = length - 2;
  if (m < 8) return {m, 0, 0};
  const unsigned h = highestBit(m);
  const uint32_t bits = h - 2;
  const uint32_t slot = 4 * (h - 1) + ((m >> bits) & 3);
  return {slot, bits, m - ((4 | (slot & 3)) << bits)};
}

// Distance 1 to 2^32 - 1.
inline SlotCode distanceSlot(uint32_t distance) {
  const uint32_t d = distance - 1;
  if (d < 4) return {d, 0, 0};
  const unsigned h = highestBit(d);
  const uint32_t bits = h - 1;
  const uint32_t slot = 2 * h + ((d >> bits) & 1);
  return {slot, bits, d - ((2 | (slot & 1)) << bits)};
}

// New matches at longer distances are sent this much shorter; the decoder
// adds it back.
inline uint32_t lengthBonus(uint32_t distance) {
  return (distance > 0x100 ? 1u : 0u) + (distance > 0x2000 ? 1u : 0u) + (distance > 0x40000 ? 1u : 0u);
}
