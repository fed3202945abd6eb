/*
 * Checks limitedCodeLengths and canonicalCodes against results worked out here. Lengths are judged
 * by their Kraft sum and by their total cost, which may not fall below that of a plain Huffman
 * code computed by merging. Canonical codes are compared with values worked out by hand.
 */
#include "compress/huffman_code.h"

#include <gmock/gmock.h>

#include <queue>

namespace vek::pack {

namespace {

// Cost of an unrestricted optimal code (plain Huffman merging).
uint64_t huffmanCost(const std::vector<uint32_t>& frequencies) {
  // std::greater turns the queue into a min-heap, so top() yields the two lightest weights for
  // each merge.
  std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<>> queue;
  for (uint32_t f : frequencies) {
    if (f != 0) queue.push(f);
  }
  uint64_t cost = 0;
  while (queue.size() > 1) {
    const uint64_t a = queue.top();
    queue.pop();
    const uint64_t b = queue.top();
    queue.pop();
    // A merge puts every symbol beneath it one bit deeper, so the merged weights add up to the sum
    // of frequency times length. Weights 1, 1, 2 merge as 2 and then 4, cost 6, the same as
    // lengths 2, 2, 1. A lone weight never merges and costs 0.
    cost += a + b;
    queue.push(a + b);
  }
  return cost;
}

uint64_t costOf(const std::vector<uint32_t>& frequencies, const std::vector<uint8_t>& lengths) {
  uint64_t cost = 0;
  for (size_t i = 0; i < frequencies.size(); i++) cost += uint64_t{frequencies[i]} * lengths[i];
  return cost;
}

std::vector<uint32_t> fibonacci(size_t count) {
  std::vector<uint32_t> values{1, 1};
  while (values.size() < count) values.push_back(values[values.size() - 1] + values[values.size() - 2]);
  return values;
}

TEST(HuffmanCode, LengthsStayWithinTheLimitWithAnExactKraftSum) {
  std::vector<uint32_t> skewedWithGaps = fibonacci(30);
  skewedWithGaps.insert(skewedWithGaps.begin() + 5, 3, 0);
  std::vector<uint32_t> oneHuge(306, 1);
  oneHuge[7] = 4000000000u;
  const struct {
    const char* name;
    std::vector<uint32_t> frequencies;
  } cases[] = {
      {"fibonacci 40", fibonacci(40)},
      {"fibonacci with unused symbols", skewedWithGaps},
      {"one symbol dominates 306", oneHuge},
      {"all equal 306", std::vector<uint32_t>(306, 5)},
      {"two symbols", {0, 9, 0, 1}},
      {"powers of two", {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536,
                          131072, 262144}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<uint8_t> lengths = limitedCodeLengths(test.frequencies, 15);
    ASSERT_EQ(lengths.size(), test.frequencies.size());
    uint64_t kraft = 0;
    for (size_t i = 0; i < lengths.size(); i++) {
      EXPECT_EQ(lengths[i] == 0, test.frequencies[i] == 0) << "symbol " << i;
      EXPECT_LE(lengths[i], 15) << "symbol " << i;
      // Counted in units of 2^-15 to stay in integers: a 1-bit code adds 16384, so two of them
      // reach the full 32768.
      if (lengths[i] != 0) kraft += uint64_t{1} << (15 - lengths[i]);
    }
    EXPECT_EQ(kraft, uint64_t{1} << 15);
    // Never better than the unrestricted optimum; equal to it when that
    // fits the limit anyway.
    EXPECT_GE(costOf(test.frequencies, lengths), huffmanCost(test.frequencies));
  }
  EXPECT_EQ(costOf(fibonacci(12), limitedCodeLengths(fibonacci(12), 15)), huffmanCost(fibonacci(12)));
  // Unrestricted, Fibonacci weights make a code as deep as it has symbols.
  const std::vector<uint8_t> deep = limitedCodeLengths(fibonacci(40), 15);
  // Exactly 15 shows that the limit was really reached.
  EXPECT_EQ(*std::max_element(deep.begin(), deep.end()), 15);
}

TEST(HuffmanCode, SingleOrNoSymbol) {
  // A lone symbol still gets one bit, not zero, because length 0 marks an unused symbol.
  EXPECT_THAT(limitedCodeLengths({0, 0, 7, 0}, 15), ::testing::ElementsAre(0, 0, 1, 0));
  EXPECT_THAT(limitedCodeLengths({0, 0, 0}, 15), ::testing::ElementsAre(0, 0, 0));
}

TEST(HuffmanCode, CanonicalCodesGoByLengthThenSymbol) {
  // Lengths 2, 1, 3, 3, 0: codes 10, 0, 110, 111.
  EXPECT_THAT(canonicalCodes({2, 1, 3, 3, 0}), ::testing::ElementsAre(2, 0, 6, 7, 0));
  // The 2-bit code takes 0. The 3-bit codes start at (0 + 1) << 1 = 2 and run to 6, and the 4-bit
  // ones start at (6 + 1) << 1 = 14.
  EXPECT_THAT(canonicalCodes({3, 3, 3, 3, 3, 2, 4, 4}), ::testing::ElementsAre(2, 3, 4, 5, 6, 0, 14, 15));
}

}  // namespace

}  // namespace vek::pack
