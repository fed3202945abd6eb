#pragma once
#include <cstdint>

#include "decode/bit_reader.h"
#include "decode/huff_table.h"
#include "format/alphabet50.h"

namespace vek {

// The symbol loops refill their bits before a main symbol and before a
// distance. Codes are at most 15 bits; a length slot adds at most 9 bits,
// a distance slot at most 26 before its low four bits get a code.
static_assert(kMaxCodeBits + 9 <= CachedBitReader::kHeldAfterRefill);
static_assert(kMaxCodeBits + kMaxCodeBits + 9 <= CachedBitReader::kHeldAfterRefill);  // repeated distance
static_assert(kMaxCodeBits + 26 + kMaxCodeBits <= CachedBitReader::kHeldAfterRefill);

// What a main symbol may need before the next refill: its code, then a
// repeated distance's length code and extra bits (a new match's length
// takes fewer).
inline constexpr uint32_t kMainSymbolBits = kMaxCodeBits + kMaxCodeBits + 9;
// A distance: its slot's code, extra bits and low-bit code.
inline constexpr uint32_t kDistanceBits = kMaxCodeBits + 26 + kMaxCodeBits;

// A match length from its slot and extra bits.
template <typename Reader>
uint32_t lengthFromSlot(Reader& in, uint32_t slot) {
  if (slot < 8) return slot + 2;
  const uint32_t extraBits = slot / 4 - 1;
  return 2 + ((4 | (slot & 3)) << extraBits) + in.readBits(extraBits);
}

// A match distance from its slot, extra bits and low-bit code.
template <typename Reader>
uint32_t readDistance(Reader& in, uint32_t slot, const HuffTable& lowDistTable) {
  if (slot < 4) return slot + 1;
  const uint32_t extraBits = slot / 2 - 1;
  uint32_t distance = ((2 | (slot & 1)) << extraBits) + 1;
  if (extraBits < 4) {
    distance += in.peekBits32() >> (32 - extraBits);
    in.skipBits(extraBits);
    return distance;
  }
  // The low four bits have a code of their own.
  if (extraBits > 4) {
    distance += (in.peekBits32() >> (36 - extraBits)) << 4;
    in.skipBits(extraBits - 4);
  }
  return distance + decodeSymbol(in, lowDistTable);
}

}  // namespace vek
