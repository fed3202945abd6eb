/*
 * Turns symbol frequencies into length-limited prefix code lengths, and such lengths into the code
 * values to send. limitedCodeLengths keeps leaves and packages in one growing node array and links
 * them by index, since references into it would not survive a reallocation. The two functions
 * share no state: a caller feeds the lengths from the first into the second.
 */
#include "compress/huffman_code.h"

#include <algorithm>
#include <numeric>

namespace vek::pack {

namespace {

// A leaf (symbol >= 0) or a package of two earlier nodes.
struct MergeNode {
  uint64_t weight;
  int32_t symbol;
  int32_t left;
  int32_t right;
};

// Adds one to a symbol's length for each time its leaf occurs under root. Counts build up over
// several calls, so lengths has to start at zero.
void countLeaves(const std::vector<MergeNode>& nodes, int32_t root, std::vector<uint8_t>& lengths) {
  std::vector<int32_t> pending{root};
  while (!pending.empty()) {
    const MergeNode& node = nodes[pending.back()];
    pending.pop_back();
    if (node.symbol >= 0) {
      lengths[node.symbol]++;
    } else {
      pending.push_back(node.left);
      pending.push_back(node.right);
    }
  }
}

}  // namespace

std::vector<uint8_t> limitedCodeLengths(const std::vector<uint32_t>& frequencies, unsigned maxBits) {
  std::vector<uint8_t> lengths(frequencies.size(), 0);
  std::vector<MergeNode> nodes;
  std::vector<int32_t> leaves;
  for (size_t symbol = 0; symbol < frequencies.size(); symbol++) {
    if (frequencies[symbol] == 0) continue;
    leaves.push_back(static_cast<int32_t>(nodes.size()));
    nodes.push_back({frequencies[symbol], static_cast<int32_t>(symbol), -1, -1});
  }
  if (leaves.empty()) return lengths;
  if (leaves.size() == 1) {
    // The general path would take 2 * 1 - 2 = 0 items and leave this symbol looking unused.
    lengths[nodes[0].symbol] = 1;
    return lengths;
  }
  std::stable_sort(leaves.begin(), leaves.end(),
                   [&](int32_t a, int32_t b) { return nodes[a].weight < nodes[b].weight; });

  // Each round pairs the cheapest items into packages and merges them with
  // the leaves again; after maxBits - 1 rounds the 2n - 2 cheapest items
  // hold every symbol once per bit of its code length.
  std::vector<int32_t> current = leaves;
  for (unsigned round = 1; round < maxBits; round++) {
    std::vector<int32_t> packages;
    // With an odd count the last item, the most expensive one, finds no partner and is left out of
    // this round's packages.
    for (size_t i = 0; i + 1 < current.size(); i += 2) {
      packages.push_back(static_cast<int32_t>(nodes.size()));
      nodes.push_back({nodes[current[i]].weight + nodes[current[i + 1]].weight, -1, current[i], current[i + 1]});
    }
    std::vector<int32_t> merged;
    merged.reserve(leaves.size() + packages.size());
    std::merge(leaves.begin(), leaves.end(), packages.begin(), packages.end(), std::back_inserter(merged),
               [&](int32_t a, int32_t b) { return nodes[a].weight < nodes[b].weight; });
    current.swap(merged);
  }
  // Weights 1, 1, 2, 4 with maxBits 3: the 6 cheapest items are 1, 1, 2, (1+1), 4 and (2+(1+1)),
  // so the lengths become 3, 3, 2, 1.
  const size_t take = 2 * leaves.size() - 2;
  for (size_t i = 0; i < take && i < current.size(); i++) countLeaves(nodes, current[i], lengths);
  return lengths;
}

std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
  // Indexed by length, so no length may exceed 16.
  uint32_t countOf[17] = {};
  for (uint8_t length : lengths) countOf[length]++;
  // Unused symbols must not take up code space, or the first code of length 1 would not be 0.
  countOf[0] = 0;
  uint32_t next[17] = {};
  uint32_t code = 0;
  for (unsigned length = 1; length <= 16; length++) {
    // For lengths 2, 1, 3, 3 the first codes per length are 0, 2 and 6, which gives the symbols
    // 10, 0, 110 and 111 in binary.
    code = (code + countOf[length - 1]) << 1;
    next[length] = code;
  }
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t symbol = 0; symbol < lengths.size(); symbol++) {
    if (lengths[symbol] != 0) codes[symbol] = static_cast<uint16_t>(next[lengths[symbol]]++);
  }
  return codes;
}

}  // namespace vek::pack
