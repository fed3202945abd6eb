#pragma once
#include <algorithm>
#include <cstdint>

#include "decode/bit_reader.h"
#include "decode/huff_table.h"
#include "format/alphabet50.h"

namespace vek {

// A length slot's extra bits, at most.
inline constexpr uint32_t kLengthExtraBits = 9;
// A distance: its slot's code, up to 26 extra bits and the low-bit code.
inline constexpr uint32_t kDistanceBits = kMaxCodeBits + 26 + kMaxCodeBits;

// The symbol loops make sure of the bits each step reads just before it:
// a main symbol's code, a length's extra bits, a repeated length's code
// and extra bits, a distance. Every one must fit what a refill holds.
static_assert(kMaxCodeBits + kLengthExtraBits <= CachedBitReader::kHeldAfterRefill);
static_assert(kDistanceBits <= CachedBitReader::kHeldAfterRefill);

// How many extra bits a length or distance slot takes: computed, which is
// quicker than a load, and the next code waits for it.
constexpr uint32_t lengthExtraBits(uint32_t slot) { return std::max(slot >> 2, 1u) - 1; }
constexpr uint32_t distanceExtraBits(uint32_t slot) { return std::max(slot >> 1, 1u) - 1; }

// Where a slot's lengths and distances begin: looked up, off that path.
constexpr uint32_t lengthBase(uint32_t slot) {
  return slot < 8 ? slot + 2 : 2 + ((4 | (slot & 3)) << lengthExtraBits(slot));
}
constexpr uint32_t distanceBase(uint32_t slot) {
  return slot < 4 ? slot + 1 : ((2 | (slot & 1)) << distanceExtraBits(slot)) + 1;
}

template <uint32_t Count, uint32_t (*Base)(uint32_t)>
struct SlotBases {
  uint32_t base[Count];
  constexpr SlotBases() : base() {
    for (uint32_t i = 0; i < Count; i++) base[i] = Base(i);
  }
};

inline constexpr SlotBases<kRepeatLengthSymbols, lengthBase> kLengthBases;
inline constexpr SlotBases<kDistanceSymbols, distanceBase> kDistanceBases;

// The next `count` bits, 0 to 32 of them.
template <typename Reader>
inline uint32_t readUpTo32(Reader& in, uint32_t count) {
  const auto value = static_cast<uint32_t>(static_cast<uint64_t>(in.peekBits32()) >> (32 - count));
  in.skipBits(count);
  return value;
}

// A match length from its slot (below kRepeatLengthSymbols) and extra bits.
template <typename Reader>
inline uint32_t lengthFromSlot(Reader& in, uint32_t slot) {
  return kLengthBases.base[slot] + in.readBits(lengthExtraBits(slot));
}

// A match distance from its slot (below kDistanceSymbols), extra bits and
// low-bit code.
template <typename Reader>
__attribute__((always_inline)) inline uint32_t readDistance(Reader& in, uint32_t slot,
                                                            const HuffTable& lowDistTable) {
  const uint32_t extraBits = distanceExtraBits(slot);
  const uint32_t base = kDistanceBases.base[slot];
  if (extraBits < 4) return base + readUpTo32(in, extraBits);
  // The low four bits have a code of their own.
  const uint32_t high = readUpTo32(in, extraBits - 4) << 4;
  return base + high + decodeSmallSymbol50(in, lowDistTable);
}

}  // namespace vek
