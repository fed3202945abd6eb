#include "compress/match_finder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scratch_folder.h"

namespace vek::pack {

namespace {

// Longest match of 4 bytes or more at `position` within `reach` bytes back,
// by trying every distance.
uint32_t bruteForceLongest(const std::string& data, size_t position, uint32_t reach, uint32_t limit) {
  uint32_t best = 0;
  for (uint32_t distance = 1; distance <= reach && distance <= position; distance++) {
    uint32_t length = 0;
    while (length < limit && data[position + length] == data[position - distance + length]) length++;
    best = std::max(best, length);
  }
  return best < 4 ? 0 : best;
}

// Noise with pieces copied from earlier, some from beyond the window.
std::string plantedRepeats(size_t size, uint32_t seed) {
  std::string data = patternBytes(size, seed);
  uint32_t state = seed;
  for (int i = 0; i < 200; i++) {
    state = state * 1103515245u + 12345u;
    const size_t to = 5000 + (state >> 8) % (size - 6000);
    const size_t back = 1 + (state >> 4) % 4800;
    const size_t length = 3 + (state >> 20) % 40;
    if (to + length < size) std::memmove(&data[to], &data[to - back], length);
  }
  return data;
}

class MatchFinderTest : public ::testing::Test {
 protected:
  // Runs the finder over `data` with a search deep enough to see every
  // candidate, and compares each position with the brute force.
  void expectLongestEverywhere(const std::string& data, uint32_t window, bool triples) {
    MatchFinder finder(window, {12, 1u << 16, 4097, 4097, triples});
    std::memcpy(finder.appendSpace(data.size(), 0), data.data(), data.size());
    finder.appended(data.size());
    finder.startHistory(0);
    const uint32_t limit = 200;
    for (size_t position = 0; position + limit < data.size(); position++) {
      uint32_t distance = 0;
      const uint32_t length = finder.longestMatch(position, limit, distance);
      const uint32_t reach = finder.maxDistance(position);
      ASSERT_LE(reach, window - 1);
      const uint32_t expected = bruteForceLongest(data, position, reach, limit);
      if (length == 0) {
        ASSERT_EQ(expected, 0u) << "at " << position;
        continue;
      }
      // Three bytes count only close by, where they are worth a match.
      if (length == 3) {
        ASSERT_TRUE(triples) << "at " << position;
        ASSERT_EQ(expected, 0u) << "at " << position;
        ASSERT_LE(distance, 0x2000u) << "at " << position;
      } else {
        ASSERT_EQ(length, expected) << "at " << position;
      }
      ASSERT_GE(distance, 1u);
      ASSERT_LE(distance, reach);
      ASSERT_EQ(data.compare(position, length, data, position - distance, length), 0) << "at " << position;
    }
  }
};

TEST_F(MatchFinderTest, FindsTheLongestMatchInsideTheWindow) {
  expectLongestEverywhere(plantedRepeats(20000, 1), 1u << 17, false);
  expectLongestEverywhere(plantedRepeats(20000, 2), 1u << 17, true);
  // A window smaller than many of the planted distances: those are out of
  // reach, and the brute force looks no further either.
  expectLongestEverywhere(plantedRepeats(20000, 3), 1u << 10, true);
}

TEST_F(MatchFinderTest, HistoryStartsWhereAFreshStreamBegins) {
  const std::string first = patternBytes(3000, 4);
  MatchFinder finder(1u << 17, {12, 64, 4097, 4097, true});
  for (const std::string& piece : {first, first}) {
    uint8_t* space = finder.appendSpace(piece.size(), finder.end());
    std::memcpy(space, piece.data(), piece.size());
    finder.appended(piece.size());
  }
  uint32_t distance = 0;
  finder.startHistory(0);
  EXPECT_EQ(finder.longestMatch(3000, 500, distance), 500u);
  EXPECT_EQ(distance, 3000u);
  // The same bytes, but the second copy starts a stream of its own.
  MatchFinder fresh(1u << 17, {12, 64, 4097, 4097, true});
  std::memcpy(fresh.appendSpace(6000, 0), (first + first).data(), 6000);
  fresh.appended(6000);
  fresh.startHistory(3000);
  EXPECT_EQ(fresh.longestMatch(3000, 500, distance), 0u);
  EXPECT_EQ(fresh.maxDistance(3000), 0u);
}

TEST_F(MatchFinderTest, SlidingKeepsAWindowOfHistory) {
  // Far more data than the buffer holds, appended piece by piece as the
  // compressor does: matches one window back stay findable.
  const uint32_t window = 1u << 17;
  const std::string block = patternBytes(100000, 5);
  MatchFinder finder(window, {14, 64, 4097, 4097, false});
  finder.startHistory(0);
  uint64_t position = 0;
  for (int round = 0; round < 60; round++) {
    uint8_t* space = finder.appendSpace(block.size(), position);
    std::memcpy(space, block.data(), block.size());
    finder.appended(block.size());
    for (; position + 300 < finder.end(); position += 997) {
      uint32_t distance = 0;
      const uint32_t length = finder.longestMatch(position, 256, distance);
      if (position >= block.size()) {
        ASSERT_EQ(length, 256u) << position;
        ASSERT_EQ(distance % block.size(), 0u) << position;
      }
    }
  }
}

}  // namespace

}  // namespace vek::pack
