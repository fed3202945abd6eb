#pragma once
#include <cstdint>

#include "decode/bit_reader.h"
#include "format/alphabet50.h"

namespace vek {

// A canonical Huffman code: codes of one length are consecutive and ordered
// by symbol number, shorter codes come first. Codes up to `quickBits` long
// are decoded by one lookup; longer ones by a search over `limits`.
struct HuffTable {
  static constexpr uint32_t kMaxSymbols = kMainSymbols;
  static constexpr uint32_t kMaxQuickBits = 10;
  // For the smaller alphabets.
  static constexpr uint32_t kSmallQuickBits = 7;

  uint32_t symbolCount;
  // limits[L]: the left-aligned 16-bit value of the first code that is
  // longer than L bits.
  uint32_t limits[16];
  // firstIndex[L]: where the symbols of length L start in sortedSymbols.
  uint32_t firstIndex[16];
  uint32_t quickBits;
  // By the first quickBits bits of a code: its length in the low
  // kQuickLengthBits bits, its symbol above them; the length so is a shift
  // count as it stands. The entries from limits[quickBits] on begin
  // longer codes, or none: they hold kLongCode, a symbol of no alphabet
  // with length 0, so that a loop may look up before it compares.
  static constexpr uint32_t kQuickLengthBits = 6;
  static constexpr uint16_t kLongCode = 0x3FF << kQuickLengthBits;
  static_assert(kMaxSymbols < 0x3FF);
  uint16_t quick[1 << kMaxQuickBits];
  uint16_t sortedSymbols[kMaxSymbols];
};

// The five tables a decoder works with; both methods fill them, each with
// its own alphabet sizes.
struct HuffTableSet {
  HuffTable main;
  HuffTable dist;
  HuffTable lowDist;
  HuffTable repLen;
  HuffTable bitLen;
};

// Empties every table of the set: each code then takes the long way, as
// damaged data may ask of a table never read.
void clearTableSet(HuffTableSet& tables);

// Builds `table` from one code length (low 4 bits used, 0 = unused) per
// symbol; count is at most HuffTable::kMaxSymbols. Any set of lengths is
// accepted: damaged input must decode to something, never fail.
void buildTable(const uint8_t* lengths, uint32_t count, HuffTable& table);

// Reads the code lengths of the code-length alphabet (kLengthTableSymbols,
// 4 bits each; 15 escapes to 4 more bits n: n = 0 is the length 15, else
// n + 2 zero lengths) and builds `table` from them.
void readCodeLengthTable(BitReader& input, HuffTable& table);

// The search for codes longer than the quick bits, v being the peeked
// value: the code length in the high 16 bits, the symbol in the low. It
// leaves the reader alone, so that a caller's reader can stay in registers.
uint32_t decodeLongSymbol(const HuffTable& table, uint32_t v);

// For a BitReader or a CachedBitReader.
template <typename Reader>
inline uint32_t decodeSymbol(Reader& input, const HuffTable& table) {
  // The 16th bit belongs to no code (codes are at most 15 bits, and every
  // limit is even), so it is left in: masking it would lengthen the chain
  // from one symbol to the next.
  const uint32_t v = input.peekBits16();
  if (v < table.limits[table.quickBits]) {
    const uint32_t entry = table.quick[v >> (16 - table.quickBits)];
    input.skipBits(entry & ((1u << HuffTable::kQuickLengthBits) - 1));
    return entry >> HuffTable::kQuickLengthBits;
  }
  const uint32_t found = decodeLongSymbol(table, v);
  input.skipBits(found >> 16);
  return found & 0xFFFF;
}

// The same for tables whose quick bits are known to be QuickBits or to have
// no quick codes at all (a cleared table): the lookup then needs no shift by
// a loaded count.
template <uint32_t QuickBits, typename Reader>
inline uint32_t decodeSymbolWith(Reader& input, const HuffTable& table) {
  const uint32_t v = input.peekBits16();
  if (v < table.limits[QuickBits]) {
    // The index comes from the held bits by one shift, not from v: one
    // step less between one symbol and the next.
    const uint32_t entry = table.quick[input.template peekTop<QuickBits>()];
    input.skipBits(entry & ((1u << HuffTable::kQuickLengthBits) - 1));
    return entry >> HuffTable::kQuickLengthBits;
  }
  const uint32_t found = decodeLongSymbol(table, v);
  input.skipBits(found >> 16);
  return found & 0xFFFF;
}

// The low-distance table of method 5.0 (its other tables are read as
// decode/symbols50.h folds them).
template <typename Reader>
inline uint32_t decodeSmallSymbol50(Reader& input, const HuffTable& table) {
  return decodeSymbolWith<HuffTable::kSmallQuickBits>(input, table);
}

}  // namespace vek
