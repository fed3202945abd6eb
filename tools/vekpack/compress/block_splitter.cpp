#include "compress/block_splitter.h"

#include "compress/symbol_counts50.h"
#include "compress/table_set.h"
#include "compress/table_writer.h"

namespace vek::pack {

namespace {

// Huffman-coded bits of the tokens with tables made for them, tables
// included; extra bits are the same however the tokens are cut, so they
// are left out.
uint64_t blockBits(std::span<const Token> tokens) {
  std::vector<uint32_t> counts(kAllCodeLengths, 0);
  for (const Token& token : tokens) countSymbols50(token, counts);
  const std::vector<uint8_t> lengths = tableSetLengths(counts, kTableSizes50);
  BitWriter tables;
  writeCodeLengths(tables, lengths);
  uint64_t bits = 0;
  symbolBits(counts, lengths, bits);
  return bits + tables.bitCount();
}

uint64_t split(std::span<const Token> tokens, size_t offset, size_t smallest, std::vector<size_t>& ends) {
  const uint64_t whole = blockBits(tokens);
  if (tokens.size() >= 2 * smallest) {
    const size_t half = tokens.size() / 2;
    std::vector<size_t> parts;
    const uint64_t halves = split(tokens.first(half), offset, smallest, parts) +
                            split(tokens.subspan(half), offset + half, smallest, parts);
    if (halves < whole) {
      ends.insert(ends.end(), parts.begin(), parts.end());
      return halves;
    }
  }
  ends.push_back(offset + tokens.size());
  return whole;
}

}  // namespace

std::vector<size_t> splitBlocks(std::span<const Token> tokens, size_t smallest) {
  std::vector<size_t> ends;
  split(tokens, 0, smallest, ends);
  return ends;
}

}  // namespace vek::pack
