#pragma once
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

// Where the lengths and distances of a slot begin, and how many extra
// bits they take: looked up, not computed, which keeps the slot's value
// off the path to the next symbol.
struct SlotBase {
  uint32_t base;
  uint32_t extraBits;
};

constexpr SlotBase lengthSlotBase(uint32_t slot) {
  if (slot < 8) return {slot + 2, 0};
  const uint32_t extraBits = slot / 4 - 1;
  return {2 + ((4 | (slot & 3)) << extraBits), extraBits};
}

constexpr SlotBase distanceSlotBase(uint32_t slot) {
  if (slot < 4) return {slot + 1, 0};
  const uint32_t extraBits = slot / 2 - 1;
  return {((2 | (slot & 1)) << extraBits) + 1, extraBits};
}

template <uint32_t Count, SlotBase (*Entry)(uint32_t)>
struct SlotTable {
  SlotBase slots[Count];
  constexpr SlotTable() : slots() {
    for (uint32_t i = 0; i < Count; i++) slots[i] = Entry(i);
  }
};

inline constexpr SlotTable<kRepeatLengthSymbols, lengthSlotBase> kLengthSlotTable;
inline constexpr SlotTable<kDistanceSymbols, distanceSlotBase> kDistanceSlotTable;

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
  const SlotBase s = kLengthSlotTable.slots[slot];
  return s.base + in.readBits(s.extraBits);
}

// A match distance from its slot (below kDistanceSymbols), extra bits and
// low-bit code.
template <typename Reader>
__attribute__((always_inline)) inline uint32_t readDistance(Reader& in, uint32_t slot,
                                                            const HuffTable& lowDistTable) {
  const SlotBase s = kDistanceSlotTable.slots[slot];
  if (s.extraBits < 4) return s.base + readUpTo32(in, s.extraBits);
  // The low four bits have a code of their own.
  const uint32_t high = readUpTo32(in, s.extraBits - 4) << 4;
  return s.base + high + decodeSmallSymbol50(in, lowDistTable);
}

}  // namespace vek
