#include "decode/huff_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vek {

namespace {

// Each code of up to quickBits bits owns a run of entries: those whose
// first bits are the code. Runs follow each other in code order, from
// limits[length - 1] to limits[length] for every length. Lengths that
// overfill the code space make the limits pass 2^16; the table then ends
// where they do, as a search over the limits would.
void fillQuickTable(HuffTable& table) {
  const uint32_t shift = 16 - table.quickBits;
  for (uint32_t length = 1; length <= table.quickBits; length++) {
    const uint32_t end = std::min<uint32_t>(table.limits[length], 0x10000) >> shift;
    const uint32_t run = 1u << (table.quickBits - length);
    uint32_t index = table.firstIndex[length];
    for (uint32_t c = table.limits[length - 1] >> shift; c < end; c += run, index++) {
      const uint16_t symbol = index < table.symbolCount ? table.sortedSymbols[index] : 0;
      const auto entry = static_cast<uint16_t>(symbol << HuffTable::kQuickLengthBits | length);
      std::fill_n(table.quick + c, run, entry);
    }
  }
  const uint32_t filled = std::min<uint32_t>(table.limits[table.quickBits], 0x10000) >> shift;
  std::fill(table.quick + filled, table.quick + (1u << table.quickBits), HuffTable::kLongCode);
}

}  // namespace

void clearTableSet(HuffTableSet& tables) {
  std::memset(&tables, 0, sizeof tables);
  for (HuffTable* table : {&tables.main, &tables.dist, &tables.lowDist, &tables.repLen, &tables.bitLen}) {
    std::fill(std::begin(table->quick), std::end(table->quick), HuffTable::kLongCode);
  }
}

void buildTable(const uint8_t* lengths, uint32_t count, HuffTable& table) {
  uint32_t lengthCount[16] = {};
  for (uint32_t i = 0; i < count; i++) lengthCount[lengths[i] & 0xF]++;
  lengthCount[0] = 0;
  table.symbolCount = count;
  std::memset(table.sortedSymbols, 0, count * sizeof table.sortedSymbols[0]);

  table.limits[0] = 0;
  table.firstIndex[0] = 0;
  uint32_t upper = 0;
  for (uint32_t length = 1; length < 16; length++) {
    upper += lengthCount[length];
    table.limits[length] = upper << (16 - length);
    upper *= 2;
    table.firstIndex[length] = table.firstIndex[length - 1] + lengthCount[length - 1];
  }

  uint32_t nextIndex[16];
  std::memcpy(nextIndex, table.firstIndex, sizeof nextIndex);
  for (uint32_t symbol = 0; symbol < count; symbol++) {
    const uint32_t length = lengths[symbol] & 0xF;
    if (length != 0) table.sortedSymbols[nextIndex[length]++] = static_cast<uint16_t>(symbol);
  }

  // Only the main alphabets are large enough to gain from the bigger table.
  table.quickBits = (count == 298 || count == 299 || count == kMainSymbols) ? HuffTable::kMaxQuickBits
                                                                        : HuffTable::kSmallQuickBits;
  fillQuickTable(table);
}

void readCodeLengthTable(BitReader& input, HuffTable& table) {
  uint8_t lengths[kLengthTableSymbols];
  for (uint32_t i = 0; i < kLengthTableSymbols;) {
    const uint32_t length = input.readBits(4);
    if (length != 15) {
      lengths[i++] = static_cast<uint8_t>(length);
      continue;
    }
    const uint32_t zeros = input.readBits(4);
    if (zeros == 0) {
      lengths[i++] = 15;
      continue;
    }
    for (uint32_t n = zeros + 2; n > 0 && i < kLengthTableSymbols; n--) lengths[i++] = 0;
  }
  buildTable(lengths, kLengthTableSymbols, table);
}

uint32_t decodeLongSymbol(const HuffTable& table, uint32_t v) {
  uint32_t length = table.quickBits + 1;
  while (length < kMaxCodeBits && v >= table.limits[length]) length++;
  uint32_t index = table.firstIndex[length] + ((v - table.limits[length - 1]) >> (16 - length));
  if (index >= table.symbolCount) index = 0;
  return (length << 16) | table.sortedSymbols[index];
}

}  // namespace vek
