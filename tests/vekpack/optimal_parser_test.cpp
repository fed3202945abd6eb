#include "compress/optimal_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compress/compression_level.h"
#include "format/alphabet50.h"
#include "round_trip_fixture.h"
#include "scratch_folder.h"

namespace vek::pack {

namespace {

class RecordingSink : public TokenSink {
 public:
  void add(const Token& token) override { tokens.push_back(token); }
  std::vector<Token> tokens;
};

// What a reader makes of the tokens, kept apart from the parser's own
// bookkeeping: recent distances and the last length as the format defines
// them. Fails the test at the first token the format does not allow.
std::string replay(const std::vector<Token>& tokens, uint32_t window) {
  std::string out;
  uint32_t distances[4] = {};
  uint32_t lastLength = 0;
  auto copy = [&](uint32_t distance, uint32_t length) {
    EXPECT_GE(length, kMinCodedLength);
    EXPECT_LE(length, kMaxCodedLength);
    EXPECT_GE(distance, 1u);
    EXPECT_LT(distance, window);
    EXPECT_LE(distance, out.size()) << "at " << out.size();
    if (distance == 0 || distance > out.size()) return false;
    for (uint32_t i = 0; i < length; i++) out.push_back(out[out.size() - distance]);
    return true;
  };
  for (const Token& token : tokens) {
    switch (token.kind) {
      case TokenKind::Literal:
        out.push_back(static_cast<char>(token.length));
        break;
      case TokenKind::Match:
        EXPECT_GE(token.length, kMinCodedLength + lengthBonus(token.distance));
        std::memmove(distances + 1, distances, 3 * sizeof(uint32_t));
        distances[0] = token.distance;
        lastLength = token.length;
        if (!copy(token.distance, token.length)) return out;
        break;
      case TokenKind::Repeat: {
        EXPECT_EQ(token.distance, distances[token.index]) << "at " << out.size();
        const uint32_t distance = distances[token.index];
        std::memmove(distances + 1, distances, token.index * sizeof(uint32_t));
        distances[0] = distance;
        lastLength = token.length;
        if (!copy(distance, token.length)) return out;
        break;
      }
      case TokenKind::LastLength:
        EXPECT_NE(lastLength, 0u);
        if (!copy(distances[0], lastLength)) return out;
        break;
      case TokenKind::Filter:
        ADD_FAILURE() << "the parser makes no filter records";
        break;
    }
  }
  return out;
}

size_t countKind(const std::vector<Token>& tokens, TokenKind kind) {
  size_t count = 0;
  for (const Token& token : tokens) count += token.kind == kind;
  return count;
}

// The thorough level's parser over `data` in one piece.
std::vector<Token> parseAll(const std::string& data, uint32_t window) {
  MatchFinder finder(window, {8, 1, 0, 0, false});
  std::memcpy(finder.appendSpace(data.size(), 0), data.data(), data.size());
  finder.appended(data.size());
  finder.startHistory(0);
  RecordingSink sink;
  OptimalParser parser(finder, window, sink, compressionLevel(5).optimal);
  parser.reset();
  EXPECT_EQ(parser.parse(0, data.size(), data.size()), data.size());
  return sink.tokens;
}

// Records of 32 bytes that differ only in 4 bytes at a fixed place: after
// the first, every record is its predecessor at distance 32 with new bytes
// in between, which only repeated distances send cheaply.
std::string records(size_t count) {
  const std::string noise = patternBytes(count * 4 + 28, 7);
  std::string data;
  for (size_t i = 0; i < count; i++) data += noise.substr(0, 12) + noise.substr(28 + 4 * i, 4) + noise.substr(12, 16);
  return data;
}

struct ParseCase {
  const char* label;
  std::string data;
  uint32_t window;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class OptimalParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(OptimalParserCases, TokensReplayToTheInput) {
  const ParseCase& c = GetParam();
  const std::vector<Token> tokens = parseAll(c.data, c.window);
  EXPECT_TRUE(replay(tokens, c.window) == c.data);
}

std::string runs() {
  std::string data(300000, 'a');
  data += patternBytes(5000, 3);
  data += std::string(9000, 'b');
  return data;
}

// A block of noise again just inside the window's reach and once more
// just beyond it.
std::string atTheWindowEnd(uint32_t window) {
  const std::string block = patternBytes(3000, 11);
  std::string data = block + patternBytes(window - 1 - block.size(), 12) + block;
  data += patternBytes(window - block.size(), 13) + data.substr(data.size() - window - 10, 3000);
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OptimalParserCases,
    ::testing::Values(ParseCase{"one byte", "x", 1u << 17}, ParseCase{"two bytes", "xx", 1u << 17},
                      ParseCase{"five equal bytes", "aaaaa", 1u << 17},
                      ParseCase{"a short repeat", "abcabcabcab", 1u << 17},
                      ParseCase{"noise", patternBytes(200000, 5), 1u << 17},
                      ParseCase{"prose", textLike(300000, 2), 1u << 17},
                      ParseCase{"runs longer than a token", runs(), 1u << 17},
                      ParseCase{"records", records(3000), 1u << 17},
                      ParseCase{"matches at the window end", atTheWindowEnd(1u << 17), 1u << 17}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
      std::string name = info.param.label;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(OptimalParser, RecordsGoOutAsRepeatedDistances) {
  const std::vector<Token> tokens = parseAll(records(3000), 1u << 17);
  // Per record: the 4 new bytes and a repeat of the rest; new distances
  // only to start with.
  EXPECT_LT(countKind(tokens, TokenKind::Match), 20u);
  EXPECT_GT(countKind(tokens, TokenKind::Repeat) + countKind(tokens, TokenKind::LastLength), 2900u);
  EXPECT_LT(countKind(tokens, TokenKind::Literal), 3000u * 5);
}

TEST(OptimalParser, LongRunsUseTheLongestLength) {
  const std::vector<Token> tokens = parseAll(std::string(100000, 'z'), 1u << 17);
  // One literal, then copies of at most the longest length each.
  EXPECT_LE(tokens.size(), 1 + 100000 / kMaxCodedLength + 2);
}

TEST(OptimalParser, ReachesTheOldestByteOfTheWindowAndNoFurther) {
  const uint32_t window = 1u << 17;
  const std::string block = patternBytes(3000, 11);
  // The second copy starts exactly window - 1 bytes after the first.
  const std::string data = block + patternBytes(window - 1 - block.size(), 12) + block;
  const std::vector<Token> tokens = parseAll(data, window);
  size_t oldest = 0;
  for (const Token& token : tokens) oldest += token.kind == TokenKind::Match && token.distance == window - 1;
  EXPECT_EQ(oldest, 1u);
  // One byte further and the block is out of reach: the copy is literals.
  const std::string beyond = block + patternBytes(window - block.size(), 12) + block;
  EXPECT_GT(countKind(parseAll(beyond, window), TokenKind::Literal), beyond.size() - 100);
}

TEST(OptimalParser, NoiseStaysLiterals) {
  const std::string data = patternBytes(100000, 21);
  const std::vector<Token> tokens = parseAll(data, 1u << 17);
  EXPECT_GT(countKind(tokens, TokenKind::Literal), data.size() * 99 / 100);
}

TEST(OptimalParser, StopsWhereToldAndContinuesFromThere) {
  const std::string data = textLike(200000, 9);
  MatchFinder finder(1u << 17, {8, 1, 0, 0, false});
  std::memcpy(finder.appendSpace(data.size(), 0), data.data(), data.size());
  finder.appended(data.size());
  finder.startHistory(0);
  RecordingSink sink;
  OptimalParser parser(finder, 1u << 17, sink, compressionLevel(5).optimal);
  parser.reset();
  // Tokens may not start at or after the stop, nor run past the limit.
  const uint64_t first = parser.parse(0, 70000, 80000);
  EXPECT_GE(first, 70000u);
  EXPECT_LE(first, 80000u);
  uint64_t covered = 0;
  for (const Token& token : sink.tokens) covered += token.kind == TokenKind::Literal ? 1 : token.length;
  EXPECT_EQ(covered, first);
  EXPECT_EQ(parser.parse(first, data.size(), data.size()), data.size());
  EXPECT_TRUE(replay(sink.tokens, 1u << 17) == data);
}

}  // namespace

}  // namespace vek::pack
