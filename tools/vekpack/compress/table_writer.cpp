/*
 * Sends a set of code lengths in two steps. They are first turned into run symbols, whose
 * frequencies then give a small Huffman code of their own; that code's lengths go out ahead of the
 * symbols, because the reader needs them to decode the rest.
 */
#include "compress/table_writer.h"

#include "compress/huffman_code.h"
#include "format/alphabet50.h"

namespace vek::pack {

namespace {

enum : uint8_t { kRepeatShort = 16, kRepeatLong = 17, kZerosShort = 18, kZerosLong = 19 };

struct RunSymbol {
  uint8_t symbol;
  uint8_t extraBits;
  uint8_t extra;
};

// Runs of the same length become repeat codes: a repeat copies the length
// just sent, so a run of a nonzero length sends it once first.
std::vector<RunSymbol> runSymbols(const std::vector<uint8_t>& lengths, const std::vector<uint8_t>* previous) {
  // With `previous`, a length of 3 where 5 stood is sent as (3 - 5) & 15 = 14. Runs are still
  // found on the real lengths, not on these changes.
  auto single = [&](size_t at) {
    const uint8_t value = lengths[at];
    return RunSymbol{static_cast<uint8_t>(previous ? (value - (*previous)[at]) & 15 : value), 0, 0};
  };
  std::vector<RunSymbol> symbols;
  size_t i = 0;
  while (i < lengths.size()) {
    const uint8_t value = lengths[i];
    size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == value) run++;
    const size_t start = i;
    i += run;
    size_t left = run;
    if (value != 0) {
      symbols.push_back(single(start));
      left--;
    }
    const uint8_t shortCode = value == 0 ? kZerosShort : kRepeatShort;
    const uint8_t longCode = value == 0 ? kZerosLong : kRepeatLong;
    // A run of 150 zeros goes as 138 (extra 127, the most 7 bits hold) and then 12 (extra 1).
    while (left >= 11) {
      const size_t take = left < 138 ? left : 138;
      symbols.push_back({longCode, 7, static_cast<uint8_t>(take - 11)});
      left -= take;
    }
    if (left >= 3) {
      symbols.push_back({shortCode, 3, static_cast<uint8_t>(left - 3)});
      left = 0;
    }
    // `i` is already past the run, so `i - left` is the place of each leftover, which a delta
    // needs to find its previous length.
    for (; left > 0; left--) symbols.push_back(single(i - left));
  }
  return symbols;
}

// The length alphabet's own lengths, four bits each; 15 announces either
// the length 15 (followed by 0) or a run of 3 to 17 zero lengths.
void writeLengthTable(BitWriter& out, const std::vector<uint8_t>& lengths) {
  size_t i = 0;
  while (i < lengths.size()) {
    if (lengths[i] == 0) {
      size_t run = 1;
      while (i + run < lengths.size() && lengths[i + run] == 0 && run < 17) run++;
      if (run >= 3) {
        out.write(15, 4);
        // Runs of 3 to 17 are sent as 1 to 15, never 0, which is kept for a plain length of 15.
        out.write(static_cast<uint32_t>(run - 2), 4);
        i += run;
        continue;
      }
    }
    out.write(lengths[i], 4);
    if (lengths[i] == 15) out.write(0, 4);
    i++;
  }
}

}  // namespace

void writeCodeLengths(BitWriter& out, const std::vector<uint8_t>& lengths, const std::vector<uint8_t>* previous) {
  const std::vector<RunSymbol> symbols = runSymbols(lengths, previous);
  std::vector<uint32_t> frequencies(kLengthTableSymbols, 0);
  for (const RunSymbol& symbol : symbols) frequencies[symbol.symbol]++;
  const std::vector<uint8_t> tableLengths = limitedCodeLengths(frequencies, kMaxCodeBits);
  const std::vector<uint16_t> codes = canonicalCodes(tableLengths);
  writeLengthTable(out, tableLengths);
  for (const RunSymbol& symbol : symbols) {
    out.write(codes[symbol.symbol], tableLengths[symbol.symbol]);
    if (symbol.extraBits != 0) out.write(symbol.extra, symbol.extraBits);
  }
}

}  // namespace vek::pack
