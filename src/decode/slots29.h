#pragma once
#include <cstdint>

#include "format/alphabet29.h"

namespace vek {

// How the symbols of the method-2.9 LZ tables map onto lengths and
// distances, tabled for decoding. The slot bases follow from the extra-bit
// counts: each slot starts where the previous one's range ended.

// After low-distance symbol 16, this many more distances reuse its bits.
inline constexpr int32_t kLowDistanceReuses29 = static_cast<int32_t>(kLowDistanceRepeatCount29) - 1;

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
