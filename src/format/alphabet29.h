#pragma once
#include <bit>
#include <cstdint>

#include "format/alphabet50.h"

namespace vek {

// The alphabets of the method-2.9 LZ blocks, their symbols, and how lengths
// and distances map onto slots. SlotCode is shared with method 5.0.

inline constexpr uint32_t kMainSymbols29 = 299;
inline constexpr uint32_t kDistanceSymbols29 = 60;
inline constexpr uint32_t kLowDistanceSymbols29 = 17;
inline constexpr uint32_t kRepeatLengthSymbols29 = 28;
// The four tables' code lengths, sent one after another in this order.
inline constexpr uint32_t kAllCodeLengths29 =
    kMainSymbols29 + kDistanceSymbols29 + kLowDistanceSymbols29 + kRepeatLengthSymbols29;

// Main symbols: 0-255 literal bytes, then these.
inline constexpr uint32_t kSymbolEndOfBlock29 = 256;
inline constexpr uint32_t kSymbolFilter29 = 257;
inline constexpr uint32_t kSymbolLastLength29 = 258;
inline constexpr uint32_t kSymbolRepeat29 = 259;      // 259-262: repeated distance 0-3
inline constexpr uint32_t kSymbolShortMatch29 = 263;  // 263-270: length 2 at a short distance
inline constexpr uint32_t kSymbolMatch29 = 271;       // 271-298: new match, length slot 0-27
// Low-distance symbol 16: this and the next 15 distances reuse the last low bits.
inline constexpr uint32_t kLowDistanceRepeat29 = 16;
inline constexpr uint32_t kLowDistanceRepeatCount29 = 16;

// The first bits of a table set: a PPMd block header, or LZ tables coded
// as changes to the previous set's lengths.
inline constexpr uint32_t kTablesPpmdBit29 = 0x8000;
inline constexpr uint32_t kTablesDeltaBit29 = 0x4000;

// Distance slots from here on send their low four bits with the low-distance table.
inline constexpr uint32_t kFirstLowDistanceSlot29 = 10;
inline constexpr uint32_t kShortMatchDistances29 = 256;
inline constexpr uint32_t kMaxDistance29 = 1u << 22;

// Slot bases and extra bits, as the decoder tables them.
inline constexpr uint8_t kLengthBits29[kRepeatLengthSymbols29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                                  2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
inline constexpr uint8_t kShortBases29[8] = {0, 4, 8, 16, 32, 64, 128, 192};
inline constexpr uint8_t kShortBits29[8] = {2, 2, 3, 4, 5, 6, 6, 6};

constexpr uint32_t distanceBits29(uint32_t slot) {
  if (slot < 4) return 0;
  if (slot < 34) return (slot - 2) / 2;
  return slot < 48 ? 16 : 18;
}

// A length slot's value: new matches send length - 3 - bonus, repeated
// distances length - 2; both 0 to 255.
inline SlotCode lengthSlot29(uint32_t value) {
  if (value < 8) return {value, 0, 0};
  const uint32_t h = static_cast<uint32_t>(std::bit_width(value)) - 1;
  const uint32_t bits = h - 2;
  const uint32_t slot = 8 + 4 * (h - 3) + ((value >> bits) & 3);
  return {slot, bits, value - ((4 | (slot & 3)) << bits)};
}

// Distance 1 to 2^22.
inline SlotCode distanceSlot29(uint32_t distance) {
  const uint32_t d = distance - 1;
  if (d < (1u << 17)) return distanceSlot(distance);
  if (d < (1u << 20)) {
    const uint32_t above = d - (1u << 17);
    return {34 + (above >> 16), 16, above & 0xFFFF};
  }
  const uint32_t above = d - (1u << 20);
  return {48 + (above >> 18), 18, above & 0x3FFFF};
}

// Distance 1 to 256, for the short matches of length 2: slot k means main
// symbol 263 + k.
inline SlotCode shortDistanceSlot29(uint32_t distance) {
  const uint32_t d = distance - 1;
  uint32_t k = 7;
  while (kShortBases29[k] > d) k--;
  return {k, kShortBits29[k], d - kShortBases29[k]};
}

// New matches at long distances are sent this much shorter; the decoder
// adds it back.
inline uint32_t lengthBonus29(uint32_t distance) {
  return (distance >= 0x2000 ? 1u : 0u) + (distance >= 0x40000 ? 1u : 0u);
}

}  // namespace vek
