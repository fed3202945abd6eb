#include "compress/block_splitter.h"

#include <cstdint>

#include "compress/symbol_counts50.h"
#include "compress/table_set.h"
#include "compress/table_writer.h"

namespace vek::pack {

namespace {

struct Stretch {
  size_t end;
  std::vector<uint32_t> counts;
  uint64_t bits;
};

// Huffman-coded bits of symbols with tables made for them, tables
// included; extra bits are the same however the tokens are cut, so they
// are left out.
uint64_t blockBits(const std::vector<uint32_t>& counts) {
  const std::vector<uint8_t> lengths = tableSetLengths(counts, kTableSizes50);
  BitWriter tables;
  writeCodeLengths(tables, lengths);
  uint64_t bits = 0;
  symbolBits(counts, lengths, bits);
  return bits + tables.bitCount();
}

std::vector<uint32_t> sum(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<uint32_t> total(a);
  for (size_t i = 0; i < total.size(); i++) total[i] += b[i];
  return total;
}

}  // namespace

// Starts from pieces of `smallest` tokens and joins the neighbours whose
// joining saves the most until no join saves anything.
std::vector<size_t> splitBlocks(std::span<const Token> tokens, size_t smallest) {
  std::vector<Stretch> stretches;
  for (size_t start = 0; start < tokens.size(); start += smallest) {
    const size_t end = std::min(tokens.size(), start + smallest);
    std::vector<uint32_t> counts(kAllCodeLengths, 0);
    for (size_t i = start; i < end; i++) countSymbols50(tokens[i], counts);
    const uint64_t bits = blockBits(counts);
    stretches.push_back({end, std::move(counts), bits});
  }
  // joined[i]: the bits of stretches i and i + 1 as one block.
  std::vector<uint64_t> joined(stretches.size(), 0);
  auto price = [&](size_t i) {
    if (i + 1 < stretches.size()) joined[i] = blockBits(sum(stretches[i].counts, stretches[i + 1].counts));
  };
  for (size_t i = 0; i + 1 < stretches.size(); i++) price(i);
  while (stretches.size() > 1) {
    size_t best = 0;
    int64_t bestSaving = 0;
    for (size_t i = 0; i + 1 < stretches.size(); i++) {
      const int64_t saving = static_cast<int64_t>(stretches[i].bits + stretches[i + 1].bits) -
                             static_cast<int64_t>(joined[i]);
      if (saving > bestSaving) {
        bestSaving = saving;
        best = i;
      }
    }
    if (bestSaving == 0) break;
    stretches[best].counts = sum(stretches[best].counts, stretches[best + 1].counts);
    stretches[best].bits = joined[best];
    stretches[best].end = stretches[best + 1].end;
    stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    price(best);
    if (best > 0) price(best - 1);
  }
  std::vector<size_t> ends;
  for (const Stretch& stretch : stretches) ends.push_back(stretch.end);
  return ends;
}

}  // namespace vek::pack
