/*
 * Checks where splitBlocks ends its blocks: each returned number is the token index just past a
 * block, so the last equals the token count.
 */
#include "compress/block_splitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek::pack {

namespace {

// Cycles through neighbouring byte values: literals(5, 'a', 3) gives a, b, c, a, b.
std::vector<Token> literals(size_t count, uint32_t firstByte, uint32_t bytes) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < count; i++) tokens.push_back({TokenKind::Literal, 0, 0, firstByte + static_cast<uint32_t>(i % bytes), 0});
  return tokens;
}

TEST(BlockSplitter, AlikeTokensStayInOneBlock) {
  const std::vector<Token> tokens = literals(20000, 'a', 20);
  EXPECT_EQ(splitBlocks(tokens, 1024), std::vector<size_t>{tokens.size()});
}

TEST(BlockSplitter, CutsWhereTheSymbolsChange) {
  // Two alphabets that share nothing: tables of their own pay at once.
  std::vector<Token> tokens = literals(12288, 'a', 16);
  // The first part uses 0x61 to 0x70 and this one 0x80 to 0xBF; the cut must fall exactly between
  // them, at 12288.
  const std::vector<Token> second = literals(8000, 0x80, 64);
  tokens.insert(tokens.end(), second.begin(), second.end());
  EXPECT_EQ(splitBlocks(tokens, 1024), (std::vector<size_t>{12288, tokens.size()}));
}

TEST(BlockSplitter, FewerTokensThanTheSmallestBlockMakeOne) {
  const std::vector<Token> tokens = literals(10, 'x', 3);
  // The braces make a list holding the one value 10, not ten zeros.
  EXPECT_EQ(splitBlocks(tokens, 1024), std::vector<size_t>{10});
}

}  // namespace

}  // namespace vek::pack
