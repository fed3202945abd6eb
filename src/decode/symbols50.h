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

// The extra bits read right after a symbol's code, per table: a new
// match's length bits after its main symbol, a repeated length's bits
// after its slot, and a distance's bits above its low four after its slot.
inline uint32_t mainSymbolBits(uint32_t symbol) {
  return symbol >= kSymbolMatch0 ? lengthExtraBits(symbol - kSymbolMatch0) : 0;
}
inline uint32_t distanceHighBits(uint32_t slot) {
  const uint32_t extraBits = distanceExtraBits(slot);
  return extraBits < 4 ? extraBits : extraBits - 4;
}

// Makes the quick entries count those extra bits in the bits they take,
// so that the next code waits for one shift, not for a second lookup and
// shift.
template <typename ExtraBits>
inline void foldExtraBits(HuffTable& table, uint32_t quickBits, ExtraBits extraBits) {
  const uint32_t end = std::min<uint32_t>(table.limits[quickBits], 0x10000) >> (16 - quickBits);
  for (uint32_t i = 0; i < end; i++) {
    table.quick[i] = static_cast<uint16_t>(table.quick[i] + extraBits(table.quick[i] >> HuffTable::kQuickLengthBits));
  }
}

// Done on every set of tables built for a block.
inline void foldTables50(HuffTableSet& tables) {
  foldExtraBits(tables.main, HuffTable::kMaxQuickBits, mainSymbolBits);
  foldExtraBits(tables.dist, HuffTable::kSmallQuickBits, distanceHighBits);
  foldExtraBits(tables.repLen, HuffTable::kSmallQuickBits, lengthExtraBits);
}

// A code longer than the quick bits, and its extra bits apart: kept out
// of the quick path, which measured slower with it written inline.
template <typename Reader, typename ExtraBits>
inline uint32_t decodeLongFolded50(Reader& in, const HuffTable& table, uint32_t v, uint32_t& bits,
                                   ExtraBits extraBits) {
  const uint32_t found = decodeLongSymbol(table, v);
  in.skipBits(found >> 16);
  const uint32_t symbol = found & 0xFFFF;
  const uint32_t extra = extraBits(symbol);
  in.ensure(extra);
  bits = readUpTo32(in, extra);
  return symbol;
}

// A symbol of a folded table, with its extra bits in the low bits of
// `bits` (what lies above them is not theirs). The caller makes sure of
// QuickBits and the most extra bits; a longer code makes sure of its own.
// The lookup comes first and a long code is told by its entry: one
// compare fewer on the path of every symbol.
template <uint32_t QuickBits, typename Reader, typename ExtraBits>
inline uint32_t decodeFolded50(Reader& in, const HuffTable& table, uint32_t& bits, ExtraBits extraBits) {
  const uint64_t held = in.peekBits64();
  const uint32_t entry = table.quick[in.template peekTop<QuickBits>()];
  if (entry == HuffTable::kLongCode) return decodeLongFolded50(in, table, in.peekBits16(), bits, extraBits);
  const uint32_t count = entry & ((1u << HuffTable::kQuickLengthBits) - 1);
  in.skipBits(count);
  bits = static_cast<uint32_t>(held >> (64 - count));
  return entry >> HuffTable::kQuickLengthBits;
}

// What a main step may take: a quick code and a length's extra bits, or a
// long code (whose extra bits are made sure of apart).
inline constexpr uint32_t kMainStepBits = HuffTable::kMaxQuickBits + kLengthExtraBits;
static_assert(kMainStepBits >= kMaxCodeBits);

// A main symbol; for a new match its length's extra bits too.
template <typename Reader>
inline uint32_t decodeMainStep50(Reader& in, const HuffTable& main, uint32_t& lengthBits) {
  return decodeFolded50<HuffTable::kMaxQuickBits>(in, main, lengthBits, mainSymbolBits);
}

inline uint32_t lowBits(uint32_t bits, uint32_t count) { return bits & ((1u << count) - 1); }

// A length from its slot and the bits taken with it.
inline uint32_t lengthFromSlot(uint32_t slot, uint32_t lengthBits) {
  return kLengthBases.base[slot] + lowBits(lengthBits, lengthExtraBits(slot));
}

// A repeated match's length.
template <typename Reader>
inline uint32_t readRepeatLength(Reader& in, const HuffTable& repLen) {
  uint32_t bits;
  const uint32_t slot = decodeFolded50<HuffTable::kSmallQuickBits>(in, repLen, bits, lengthExtraBits);
  return lengthFromSlot(slot, bits);
}

// A new match's distance: its slot with the bits above the low four, then
// for the larger ones the low four's own code.
template <typename Reader>
__attribute__((always_inline)) inline uint32_t readDistance(Reader& in, const HuffTable& dist,
                                                            const HuffTable& lowDist) {
  uint32_t bits;
  const uint32_t slot = decodeFolded50<HuffTable::kSmallQuickBits>(in, dist, bits, distanceHighBits);
  const uint32_t extraBits = distanceExtraBits(slot);
  const uint32_t base = kDistanceBases.base[slot];
  if (extraBits < 4) return base + lowBits(bits, extraBits);
  return base + (lowBits(bits, extraBits - 4) << 4) + decodeSmallSymbol50(in, lowDist);
}

}  // namespace vek
