#pragma once
#include <cstdint>

namespace vek {

// The alphabets of the method-2.9 LZ tables and how their symbols map onto
// lengths and distances. The slot bases follow from the extra-bit counts:
// each slot starts where the previous one's range ended.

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
inline constexpr uint32_t kSymbolLastMatch29 = 258;
inline constexpr uint32_t kSymbolRepeat29 = 259;  // 259-262: repeated distance 0-3
inline constexpr uint32_t kSymbolShort29 = 263;   // 263-270: length 2 at a short distance
inline constexpr uint32_t kSymbolMatch29 = 271;   // 271-298: new match, length slot 0-27

// Low-distance symbol 16: the last low bits serve this and the next 15 distances.
inline constexpr uint32_t kLowDistanceRepeat29 = 16;
inline constexpr int32_t kLowDistanceRepeatCount29 = 15;

struct Slot29 {
  uint32_t base;
  uint32_t bits;
};

struct LengthSlots29 {
  Slot29 slot[kRepeatLengthSymbols29];
};

struct DistanceSlots29 {
  Slot29 slot[kDistanceSymbols29];
};

constexpr LengthSlots29 makeLengthSlots29() {
  LengthSlots29 slots{};
  uint32_t base = 0;
  for (uint32_t s = 0; s < kRepeatLengthSymbols29; s++) {
    const uint32_t bits = s < 8 ? 0 : s / 4 - 1;
    slots.slot[s] = {base, bits};
    base += 1u << bits;
  }
  return slots;
}

// Extra bits by slot: 4 slots with none, two each with 1 to 15, 14 with 16
// and 12 with 18.
constexpr DistanceSlots29 makeDistanceSlots29() {
  DistanceSlots29 slots{};
  uint32_t base = 0;
  for (uint32_t s = 0; s < kDistanceSymbols29; s++) {
    const uint32_t bits = s < 4 ? 0 : s < 34 ? s / 2 - 1 : s < 48 ? 16 : 18;
    slots.slot[s] = {base, bits};
    base += 1u << bits;
  }
  return slots;
}

inline constexpr LengthSlots29 kLengthSlots29 = makeLengthSlots29();
inline constexpr DistanceSlots29 kDistanceSlots29 = makeDistanceSlots29();

static_assert(kLengthSlots29.slot[27].base == 224 && kLengthSlots29.slot[27].bits == 5);
static_assert(kDistanceSlots29.slot[59].base + (1u << 18) == 1u << 22);

// Main symbols 263-270: length-2 matches at these distance bases plus one.
inline constexpr Slot29 kShortDistances29[8] = {
    {0, 2}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {64, 6}, {128, 6}, {192, 6},
};

}  // namespace vek
