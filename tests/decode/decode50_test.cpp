#include <gtest/gtest.h>

#include <vector>

#include "decode_fixture.h"
#include "script50.h"

namespace vek {

namespace {

class Decode50Test : public DecodeTest {
 protected:
  void SetUp() override { decoder.prepareWindow(0x40000, false); }

  std::vector<uint8_t> decodeScript(const Script50& script, bool solid = false) {
    return decode(script.stream.bytes(), script.want.size(), solid);
  }
};

TEST_F(Decode50Test, LiteralsMatchesAndRepeatedDistancesAcrossBlocks) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(300, 1));
  s.match(2, 1);       // shortest, overlapping
  s.match(9, 3);       // overlapping, byte by byte
  s.match(40, 8);      // overlapping, in groups
  s.match(100, 250);   // apart
  s.match(4098, 299);  // longest at this distance
  s.match(12, 5);
  s.repMatch(0, 7);
  s.repMatch(2, 19);   // moves entry 2 to the front
  s.repMatch(3, 300);
  s.repMatch(1, 4097);
  s.repeatLast();
  s.stream.endBlock({.last = false});
  // Without tables the block goes on with the previous ones.
  s.literals({1, 2, 3});
  s.repeatLast();
  s.repMatch(3, 2);
  s.stream.endBlock({.last = false});
  s.stream.tables();
  s.match(1000, 4000);
  s.stream.endBlock();
  EXPECT_EQ(decodeScript(s), s.want);
}

// Short matches are copied by pieces that may cover each other, long ones
// by groups of eight with a last group that ends with the match: every
// length around the piece sizes, at distances that overlap the match and
// distances that do not.
TEST_F(Decode50Test, EveryShortLengthAtNearAndFarDistances) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(400, 2));
  for (uint32_t length = 2; length <= 26; length++) {
    for (uint32_t distance : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 200u}) {
      s.match(length, distance);
      s.literals({static_cast<uint8_t>(length * 31 + distance)});
    }
  }
  s.stream.endBlock();
  EXPECT_EQ(decodeScript(s), s.want);
}

TEST_F(Decode50Test, RepeatLastBeforeAnyMatchDoesNothing) {
  Script50 s;
  s.stream.tables();
  s.repeatLast();
  s.literals({7, 8, 9});
  s.repeatLast();
  s.literals({10});
  s.stream.endBlock();
  EXPECT_EQ(decodeScript(s), std::vector<uint8_t>({7, 8, 9, 10}));
}

// A new match gets a length bonus by its distance; one at a repeated
// distance does not.
TEST_F(Decode50Test, LengthBonusByDistance) {
  struct Case {
    uint32_t distance;
    uint32_t bonus;
  };
  const Case cases[] = {{0x100, 0}, {0x101, 1}, {0x2000, 1}, {0x2001, 2}, {0x40000, 2}, {0x40001, 3}};
  decoder.prepareWindow(0x100000, false);
  for (const Case& c : cases) {
    Script50 s;
    s.stream.tables();
    s.literals(noiseBytes(0x1000, 2));
    s.fillTo(0x50000, 0x1000);
    const size_t before = s.want.size();
    s.stream.mainSymbol(262);  // length slot 0: a stored length of 2
    s.stream.distance(c.distance);
    s.stream.repMatch(0, 2);
    s.stream.endBlock();
    std::vector<uint8_t> want = s.want;
    appendMatch(want, 2 + c.bonus, c.distance);
    appendMatch(want, 2, c.distance);
    ASSERT_EQ(decode(s.stream.bytes(), want.size() + 16), want) << "distance " << c.distance;
    EXPECT_EQ(want.size(), before + 4 + c.bonus);
  }
}

TEST_F(Decode50Test, CodeLengthRunsAtTheStartRepeatNothing) {
  for (uint32_t code : {16u, 17u}) {
    Script50 s;
    s.stream.tables(Tables50(), {{code, 2}});
    s.literals({1, 2, 3, 4, 5});
    s.match(20, 2);
    s.stream.endBlock();
    EXPECT_EQ(decodeScript(s), s.want) << "code " << code;
  }
}

TEST_F(Decode50Test, CodeLengthAlphabetWithZeroRunsAndFifteens) {
  Tables50 tables;
  // Only direct lengths 0, 1, 4, 6, 9, 13 and 15 and the zero runs 18
  // and 19 exist; length 15 and the zero runs go through the escape.
  tables.bitLen = {2, 5, 0, 0, 3, 0, 3, 0, 0, 2, 0, 0, 0, 5, 0, 15, 0, 0, 3, 15};
  tables.main.assign(306, 0);
  for (uint32_t i = 0; i < 256; i++) tables.main[i] = 9;
  tables.main[262] = 4;
  tables.main[263] = 13;
  tables.dist.assign(64, 0);
  tables.dist[0] = 1;
  tables.dist[5] = 1;
  Script50 s;
  s.stream.tables(tables);
  s.literals({9, 8, 7, 6, 5});
  s.match(2, 1);
  s.match(3, 7);
  s.stream.endBlock();
  EXPECT_EQ(decodeScript(s), s.want);
}

TEST_F(Decode50Test, BlockEndsAtItsLastValidBit) {
  struct Case {
    size_t literals;
    uint32_t sizeBytes;
  };
  // Nine-bit literals: 9 of them end one bit into the last byte.
  const Case cases[] = {{9, 0}, {9, 3}, {16, 0}, {300, 0}, {60000, 0}, {60000, 3}};
  for (const Case& c : cases) {
    Script50 s;
    s.stream.tables();
    s.literals(noiseBytes(c.literals, 3));
    s.stream.endBlock({.sizeBytes = c.sizeBytes});
    // The zero bits after the end would decode as more bytes.
    const std::vector<uint8_t> got = decode(s.stream.bytes(), s.want.size() + 100);
    EXPECT_EQ(got, s.want) << c.literals << " literals, " << c.sizeBytes << " size bytes";
  }
}

TEST_F(Decode50Test, EmptyBlocksAreSkipped) {
  Script50 s;
  s.stream.tables();
  s.literals({1, 2});
  s.stream.endBlock({.last = false});
  s.stream.endBlock({.last = false});
  s.literals({3});
  s.stream.endBlock();
  EXPECT_EQ(decodeScript(s), s.want);
}

TEST_F(Decode50Test, DamagedBlockHeaderEndsTheEntry) {
  struct Case {
    const char* name;
    Stream50::BlockOptions bad;
  };
  const Case cases[] = {
      {"check byte", {.checkXor = 0x10}},
      {"four size bytes", {.sizeBytes = 4}},
  };
  for (const Case& c : cases) {
    {
      Script50 s;
      s.stream.tables();
      s.literals({1, 2, 3});
      s.stream.endBlock(c.bad);
      EXPECT_TRUE(decodeScript(s).empty()) << c.name << " in the first block";
    }
    Script50 s;
    s.stream.tables();
    s.literals({1, 2, 3});
    s.stream.endBlock({.last = false});
    s.stream.literals({4, 5, 6});
    s.stream.endBlock(c.bad);
    const std::vector<uint8_t> got = decodeScript(s);
    // Nothing of the damaged block; what was decoded before it may be kept back.
    EXPECT_LE(got.size(), 3u) << c.name << " in the second block";
    EXPECT_TRUE(std::equal(got.begin(), got.end(), s.want.begin())) << c.name;
  }
}

TEST_F(Decode50Test, NonSolidBlockWithoutTablesDecodesZerosFromFifteenBits) {
  Stream50 s;
  s.bits().put(0x5555, 16);
  s.bits().put(0x3FFF, 14);  // 30 bits: two symbols
  s.endBlock();
  EXPECT_EQ(decode(s.bytes(), 10), std::vector<uint8_t>({0, 0}));
}

TEST_F(Decode50Test, OutputStopsAtExpectedSize) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{600}, size_t{0x30000}}) {
    Script50 s;
    s.stream.tables();
    s.literals(noiseBytes(1000, 4));
    s.fillTo(0x60000, 1000);
    s.stream.endBlock();
    const std::vector<uint8_t> got = decode(s.stream.bytes(), size);
    EXPECT_EQ(got, std::vector<uint8_t>(s.want.begin(), s.want.begin() + size)) << size;
  }
}

TEST_F(Decode50Test, PackedDataThatEndsEarlyStopsTheDecoder) {
  Script50 s;
  s.stream.tables();
  const size_t tableBits = s.stream.bits().bitCount();
  s.literals(noiseBytes(5000, 5));
  s.stream.endBlock();
  const std::vector<uint8_t>& packed = s.stream.bytes();
  const size_t headerSize = 4;
  for (size_t cut : {size_t{0}, size_t{3}, size_t{20}, headerSize + tableBits / 8 + 40, size_t{3000}, packed.size() - 1}) {
    const std::vector<uint8_t> part(packed.begin(), packed.begin() + cut);
    const std::vector<uint8_t> got = decode(part, s.want.size());
    const size_t bodyBits = cut * 8 > headerSize * 8 + tableBits ? cut * 8 - headerSize * 8 - tableBits : 0;
    const size_t whole = bodyBits / 9;
    // Every literal that was there, then at most a few from stale bytes.
    ASSERT_LE(got.size(), whole + 30) << "cut at " << cut;
    const size_t check = std::min(whole, got.size());
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + check, s.want.begin())) << "cut at " << cut;
    if (cut > headerSize + tableBits / 8 + 30) {
      EXPECT_GE(got.size(), whole) << "cut at " << cut;
    }
  }
}

TEST_F(Decode50Test, WindowWrapsManyTimes) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(5000, 6));
  uint32_t distance = 5000;
  while (s.want.size() < 0x120000) {
    s.match(Script50::longestMatch(distance), distance);
    s.match(3, 1);
    s.literals(noiseBytes(3, static_cast<uint32_t>(s.want.size())));
    s.repMatch(1, 2000);
    // Near and far, never beyond what was written.
    const uint32_t reach = static_cast<uint32_t>(std::min<size_t>(s.want.size(), 0x3F000));
    distance = distance * 7 % (reach - 10) + 9;
  }
  s.stream.endBlock();
  const std::vector<uint8_t> got = decodeScript(s);
  ASSERT_EQ(got.size(), s.want.size());
  const auto differ = std::mismatch(got.begin(), got.end(), s.want.begin());
  EXPECT_TRUE(differ.first == got.end()) << "first difference at " << (differ.first - got.begin());
}

// The longest match can end exactly where the bytes not yet written out
// begin; they must go out before the next byte lands on them. At most one
// step before that point is a single symbol checked on its own.
TEST_F(Decode50Test, ALongestMatchEndingAtTheUnwrittenDataIsWrittenOut) {
  const uint32_t window = 0x100000;
  decoder.prepareWindow(window, false);
  // Reached by literals alone, and by short matches after them.
  for (uint32_t shortMatches : {0u, 1u, 2u, 7u}) {
    Script50 s;
    s.stream.tables();
    const uint32_t distance = 0x40001;
    const uint32_t longest = Script50::longestMatch(distance);
    s.literals(noiseBytes(window - longest - 2 * shortMatches, 7));
    for (uint32_t i = 0; i < shortMatches; i++) s.match(2, 1);
    s.match(longest, distance);
    s.literals(noiseBytes(3000, 8));
    s.stream.endBlock();
    const std::vector<uint8_t> got = decodeScript(s);
    ASSERT_EQ(got.size(), s.want.size()) << shortMatches << " short matches";
    EXPECT_TRUE(got == s.want) << shortMatches << " short matches";
  }
}

TEST_F(Decode50Test, SolidEntriesKeepWindowTablesAndDistances) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(3000, 7));
  s.match(50, 1000);
  s.stream.endBlock();
  const std::vector<uint8_t> first = s.want;
  ASSERT_EQ(decodeScript(s), first);

  // The next entry has no tables of its own and reaches back into the first.
  Script50 next;
  next.want = first;
  std::copy(std::begin(s.rep), std::end(s.rep), next.rep);
  next.lastLength = s.lastLength;
  next.repeatLast();
  next.repMatch(0, 10);
  next.match(100, 2990);
  next.literals({1, 2, 3});
  next.stream.endBlock();
  const std::vector<uint8_t> second(next.want.begin() + static_cast<ptrdiff_t>(first.size()), next.want.end());
  EXPECT_EQ(decode(next.stream.bytes(), second.size(), true), second);

  // A non-solid entry starts with empty tables again.
  Stream50 third;
  third.bits().put(0, 15);
  third.endBlock();
  EXPECT_EQ(decode(third.bytes(), 10, false), std::vector<uint8_t>({0}));
}

TEST_F(Decode50Test, OtherVersionsProduceNothing) {
  Script50 s;
  s.stream.tables();
  s.literals({1, 2, 3});
  s.stream.endBlock();
  for (uint32_t version : {0u, 15u, 20u, 36u, 70u}) {
    EXPECT_TRUE(decode(s.stream.bytes(), 3, false, version).empty()) << version;
  }
}

}  // namespace

namespace {

// Damaged data must end early or decode to wrong bytes, never read or
// write outside the decoder's buffers (the sanitizer build watches).
TEST_F(Decode50Test, DamagedStreamsStayInsideTheirBuffers) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(2000, 20));
  s.stream.filter(100, 3000, KindE8E9);
  s.stream.filter(500, 700, KindDelta, 7);
  s.fillTo(0x30000, 1999);
  s.stream.endBlock({.last = false});
  s.stream.tables();
  s.stream.filter(10, 0x50000, KindArm);  // longer than the window
  s.fillTo(0x60000, 0x2F000);
  s.stream.endBlock();
  const std::vector<uint8_t> good = s.stream.bytes();
  uint32_t state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 200; round++) {
    std::vector<uint8_t> bad = good;
    const int flips = 1 + round % 8;
    for (int i = 0; i < flips; i++) {
      // Early bytes hold the headers and tables, where damage matters most.
      const size_t at = round % 2 == 0 ? next() % 400 : next() % bad.size();
      bad[at] ^= static_cast<uint8_t>(1u << (next() % 8));
    }
    if (round % 5 == 0) bad.resize(next() % bad.size());
    decode(bad, s.want.size(), round % 3 == 0, 50, 0x80000);
  }
}

}  // namespace

}  // namespace vek
