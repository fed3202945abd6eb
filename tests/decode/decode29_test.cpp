#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "compress/filter_transform29.h"
#include "decode_fixture.h"
#include "filter29_fixture.h"
#include "script29.h"

namespace vek {

namespace {

class Decode29Test : public DecodeTest {
 protected:
  void SetUp() override { decoder.prepareWindow(0x40000, false); }

  std::vector<uint8_t> decodeEntry(Script29& script, size_t before = 0, bool solid = false) {
    const std::vector<uint8_t> want = script.since(before);
    return decode(script.stream.takeEntry(), want.size(), solid, 29);
  }
  // Decodes the script's stream as one entry and compares it with what the
  // script expects, reporting only the first difference.
  void expectWhole(Script29& script) {
    const std::vector<uint8_t> want = script.want;
    const std::vector<uint8_t> got = decodeEntry(script);
    ASSERT_EQ(got.size(), want.size());
    const auto differ = std::mismatch(got.begin(), got.end(), want.begin());
    EXPECT_TRUE(differ.first == got.end()) << "first difference at " << (differ.first - got.begin());
  }
};

TEST_F(Decode29Test, EverySymbolKindAcrossTableSets) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(300, 1));
  s.match(3, 1);      // shortest, overlapping
  s.match(9, 3);      // overlapping, byte by byte
  s.match(40, 8);     // overlapping, in groups
  s.match(100, 250);  // apart
  s.match(258, 299);  // longest without a bonus
  for (uint32_t distance : {1u, 4u, 5u, 8u, 9u, 16u, 17u, 32u, 33u, 64u, 65u, 128u, 129u, 192u, 193u, 256u}) {
    s.shortMatch(distance);
  }
  s.match(12, 5);
  s.repMatch(0, 7);
  s.repMatch(2, 19);  // moves entry 2 to the front
  s.repMatch(3, 257);
  s.repMatch(1, 2);
  s.repeatLast();
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.tables(Tables29(), true);
  // The distances and the last length outlive the table set.
  s.repeatLast();
  s.repMatch(3, 30);
  s.literals({1, 2, 3});
  s.match(200, 1000);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  expectWhole(s);
}

// Short matches are copied by pieces that may cover each other, long ones
// by groups of eight: lengths around the piece sizes, at distances that
// overlap the match and distances that do not.
TEST_F(Decode29Test, LengthsAtNearAndFarDistances) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(400, 2));
  for (uint32_t length = 3; length <= 26; length++) {
    for (uint32_t distance : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 200u}) {
      s.match(length, distance);
      s.repMatch(0, length - 1);
      s.literals({static_cast<uint8_t>(length * 31 + distance)});
    }
  }
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  expectWhole(s);
}

TEST_F(Decode29Test, RepeatLastBeforeAnyMatchDoesNothing) {
  Script29 s;
  s.stream.tables();
  s.repeatLast();
  s.literals({7, 8, 9});
  s.repeatLast();
  s.literals({10});
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decodeEntry(s), std::vector<uint8_t>({7, 8, 9, 10}));
}

// A new match is one byte longer from distance 0x2000 on and two from
// 0x40000 on; a match at a repeated distance gets nothing.
TEST_F(Decode29Test, LengthBonusByDistance) {
  struct Case {
    uint32_t distance;
    uint32_t bonus;
  };
  const Case cases[] = {{0x1FFF, 0}, {0x2000, 1}, {0x3FFFF, 1}, {0x40000, 2}, {0x40001, 2}};
  decoder.prepareWindow(0x100000, false);
  for (const Case& c : cases) {
    Script29 s;
    s.stream.tables();
    s.literals(noiseBytes(0x1000, 2));
    s.fillTo(0x50000, 0x1000);
    s.stream.mainSymbol(271);  // length slot 0: a stored length of 3
    s.stream.distance(c.distance);
    s.stream.repMatch(0, 3);
    s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
    std::vector<uint8_t> want = s.want;
    appendMatch(want, 3 + c.bonus, c.distance);
    appendMatch(want, 3, c.distance);
    ASSERT_EQ(decode(s.stream.takeEntry(), want.size() + 16, false, 29), want) << "distance " << c.distance;
  }
}

// Symbol 16 gives the last low bits to its own distance and the next 15
// long ones, which then read no low-distance symbol; short distances do
// not count, and a table set ends the repeat.
TEST_F(Decode29Test, LowDistanceRepeatCoversSixteenDistances) {
  decoder.prepareWindow(0x100000, false);
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(0x1000, 3));
  s.fillTo(0x20000, 0x1000);
  s.match(20, 0x1235);  // low bits 4
  s.match(21, 0x2345, LowBits::Repeat);
  for (uint32_t i = 0; i < 15; i++) {
    s.match(22 + i, 0x1005 + 0x1000 * i);  // low bits 4 again, no symbol
    s.match(5, 3);                           // a short distance between
  }
  s.match(30, 0x7777);  // low bits 6: a symbol again
  s.match(31, 0x10007, LowBits::Repeat);
  s.match(32, 0x3337);
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.tables(Tables29(), true);
  s.match(33, 0x3339);  // after the tables: a symbol
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  expectWhole(s);
}

TEST_F(Decode29Test, FreshTableSetStartsFromZeroLengths) {
  Tables29 first;
  first.main.assign(299, 10);
  first.main['a'] = 3;
  first.main['b'] = 7;
  Tables29 second;  // all 9: sent as they are, not as changes to the first
  Script29 s;
  s.stream.tables(first);
  s.literals({'a', 'b', 'a'});
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.tables(second);
  s.literals({'a', 'b', 'c'});
  s.match(4, 3);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decodeEntry(s), s.want);
}

// With the delta bit each length is the sum of the sent value and the old
// length, modulo 16: a 3 on an old 14 gives 1.
TEST_F(Decode29Test, DeltaTableSetAddsToTheOldLengthsModulo16) {
  Tables29 first;
  first.main.assign(299, 10);
  first.main['x'] = 14;
  Tables29 second;
  second.main.assign(299, 10);
  second.main['x'] = 1;
  Script29 s;
  s.stream.tables(first);
  s.literals({'x', 'y'});
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.tables(second, true);
  s.literals(std::vector<uint8_t>(64, 'x'));
  s.literals({'y'});
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decodeEntry(s), s.want);
}

TEST_F(Decode29Test, CodeLengthRunsAtTheStartRepeatNothing) {
  for (uint32_t code : {16u, 17u}) {
    Script29 s;
    s.stream.tables(Tables29(), false, {{code, 2}});
    s.literals({1, 2, 3, 4, 5});
    s.match(20, 2);
    s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
    EXPECT_EQ(decodeEntry(s), s.want) << "code " << code;
  }
}

TEST_F(Decode29Test, CodeLengthAlphabetWithZeroRunsAndFifteens) {
  Tables29 tables;
  tables.bitLen = {2, 5, 0, 0, 3, 0, 3, 0, 0, 2, 0, 0, 0, 5, 0, 15, 0, 0, 3, 15};
  tables.main.assign(299, 0);
  for (uint32_t i = 0; i <= 256; i++) tables.main[i] = 9;
  tables.main[271] = 4;
  tables.main[272] = 13;
  tables.dist.assign(60, 0);
  tables.dist[0] = 1;
  tables.dist[5] = 1;
  tables.lowDist.assign(17, 6);
  tables.repLen.assign(28, 6);
  Script29 s;
  s.stream.tables(tables);
  s.literals({9, 8, 7, 6, 5});
  s.match(3, 1);
  s.match(4, 7);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decodeEntry(s), s.want);
}

// The two end-of-entry forms decide whether the next solid entry starts
// with symbols in the tables in force or with a table set of its own.
TEST_F(Decode29Test, SolidEntriesKeepWindowTablesAndDistances) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(3000, 7));
  s.match(50, 1000);
  s.match(6, 0x135);
  s.match(7, 0x245, LowBits::Repeat);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  ASSERT_EQ(decodeEntry(s), s.want);

  // No tables: the same ones, the distances, the last length and the
  // low-bit repeat go on.
  size_t before = s.want.size();
  s.repeatLast();
  s.repMatch(1, 10);
  s.match(100, 2981);  // low bits 4, as the repeat gives
  s.match(8, 0x355);
  s.literals({1, 2, 3});
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEndsNewTables);
  ASSERT_EQ(decodeEntry(s, before, true), s.since(before));

  // New tables first, as the previous entry announced; the repeat is over.
  before = s.want.size();
  Tables29 other;
  other.main.assign(299, 10);
  s.stream.tables(other);
  s.literals({4, 5});
  s.match(9, 0x466);
  s.repMatch(2, 11);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  ASSERT_EQ(decodeEntry(s, before, true), s.since(before));

  // A non-solid entry starts with tables even when the last one did not
  // announce any.
  Script29 fresh;
  fresh.stream.tables();
  fresh.literals({7, 7, 7});
  fresh.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decodeEntry(fresh), fresh.want);
}

TEST_F(Decode29Test, FilterCodeInTheStreamFiltersItsBlock) {
  std::vector<uint8_t> code(3000, 0x90);
  for (size_t i = 10; i + 5 <= code.size(); i += 17) {
    code[i] = 0xE8;
    const uint32_t target = static_cast<uint32_t>(i * 13);
    std::memcpy(&code[i + 1], &target, 4);
  }
  std::vector<uint8_t> encoded = code;
  pack::forwardE8Std29(encoded.data(), encoded.size(), 100, false);
  ASSERT_NE(encoded, code);

  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(100, 8));
  // A new definition, its code long enough for a length byte.
  s.stream.filter(standardCall(StdE8, 0, 3000));
  s.stream.literals(encoded);
  std::vector<uint8_t> tail(40);
  for (size_t i = 0; i < tail.size(); i++) tail[i] = static_cast<uint8_t>(i * 3);  // no call opcodes
  // Calls of the definition by number on parts of the tail: one with global
  // data that makes its code longer than a length byte can say.
  FilterCode withGlobal;
  withGlobal.hasNumber = true;
  withGlobal.number = 1;
  withGlobal.hasLength = true;
  withGlobal.blockLength = 5;
  withGlobal.hasGlobal = true;
  withGlobal.global = noiseBytes(300, 9);
  s.stream.filter(withGlobal);
  FilterCode shortCode;
  shortCode.hasNumber = true;
  shortCode.number = 1;
  shortCode.blockStart = 10;
  shortCode.hasLength = true;
  shortCode.blockLength = 20;
  ASSERT_LE(shortCode.bytes().size(), 6u);
  s.stream.filter(shortCode);
  s.stream.literals(tail);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);

  std::vector<uint8_t> want = s.want;
  want.insert(want.end(), code.begin(), code.end());
  want.insert(want.end(), tail.begin(), tail.end());
  EXPECT_EQ(decode(s.stream.takeEntry(), want.size(), false, 29), want);
}

// Code that cannot be a filter ends the entry; what came before goes out.
TEST_F(Decode29Test, FilterCodeThatCannotBeAddedEndsTheEntry) {
  FilterCode beyond;  // definition 4 when there is none
  beyond.hasNumber = true;
  beyond.number = 5;
  FilterCode noProgram = standardCall(StdE8, 0, 100);
  noProgram.program.clear();  // a new definition must bring its program
  for (const FilterCode* bad : {&beyond, &noProgram}) {
    Script29 s;
    s.stream.tables();
    s.literals(noiseBytes(500, 10));
    s.stream.filter(*bad);
    s.stream.literals({1, 2, 3});
    s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
    EXPECT_EQ(decode(s.stream.takeEntry(), 503, false, 29), s.want);
  }
}

TEST_F(Decode29Test, OutputStopsAtExpectedSize) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{600}, size_t{0x30000}}) {
    Script29 s;
    s.stream.tables();
    s.literals(noiseBytes(1000, 4));
    s.fillTo(0x60000, 1000);
    s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
    const std::vector<uint8_t> got = decode(s.stream.takeEntry(), size, false, 29);
    EXPECT_EQ(got, std::vector<uint8_t>(s.want.begin(), s.want.begin() + size)) << size;
  }
}

// The window is written out before a match could reach the unwritten
// data: a longest match that would fill the free room exactly must not
// make the full window look empty.
TEST_F(Decode29Test, LongestMatchIntoTheLastFreeBytesKeepsTheWindow) {
  constexpr uint32_t kWindow = 0x100000;
  decoder.prepareWindow(kWindow, false);
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(0x1000, 11));
  s.fillTo(kWindow - 260 - 300 - 258, 0x1000);
  s.literals(noiseBytes(kWindow - 260 - 300 - s.want.size(), 12));
  s.match(258, 0x1000);
  s.match(42, 0x1000);  // the free room jumps from over 288 bytes to 260
  ASSERT_EQ(s.want.size(), kWindow - 260);
  s.match(260, 0x40000);
  s.literals(noiseBytes(100, 13));
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  expectWhole(s);
}

TEST_F(Decode29Test, WindowWrapsManyTimesUpToTheLongestDistance) {
  constexpr uint32_t kWindow = 0x400000;
  decoder.prepareWindow(kWindow, false);
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(5000, 6));
  s.fillTo(kWindow + 0x1000, 4999);
  s.match(200, kWindow);
  s.match(100, kWindow - 1);
  uint32_t distance = 5000;
  while (s.want.size() < 2 * kWindow + 0x20000) {
    s.match(Script29::longestMatch(distance), distance);
    s.shortMatch(1 + distance % 256);
    s.literals(noiseBytes(3, static_cast<uint32_t>(s.want.size())));
    s.repMatch(1, 257);
    distance = distance * 7 % (kWindow - 10) + 9;
  }
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  expectWhole(s);
}

TEST_F(Decode29Test, PackedDataThatEndsEarlyStopsTheDecoder) {
  Script29 s;
  s.stream.tables();
  const size_t tableBits = s.stream.bits().bitCount();
  s.literals(noiseBytes(5000, 5));
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  const std::vector<uint8_t> packed = s.stream.takeEntry();
  for (size_t cut : {size_t{0}, size_t{3}, tableBits / 8 + 40, size_t{3000}, packed.size() - 1}) {
    const std::vector<uint8_t> part(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(cut));
    const std::vector<uint8_t> got = decode(part, s.want.size(), false, 29);
    const size_t whole = cut * 8 > tableBits ? (cut * 8 - tableBits) / 9 : 0;
    // Every literal that was there, then at most a few from stale bytes.
    ASSERT_LE(got.size(), whole + 30) << "cut at " << cut;
    const size_t check = std::min(whole, got.size());
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<ptrdiff_t>(check), s.want.begin()))
        << "cut at " << cut;
    if (cut > tableBits / 8 + 30) {
      EXPECT_GE(got.size(), whole) << "cut at " << cut;
    }
  }
}

// Damaged data must end early or decode to wrong bytes, never read or
// write outside the decoder's buffers (the sanitizer build watches).
TEST_F(Decode29Test, DamagedStreamsStayInsideTheirBuffers) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(2000, 20));
  s.stream.filter(standardCall(StdE8E9, 100, 3000));
  s.stream.filter(standardCall(StdDelta, 500, 700));
  s.fillTo(0x30000, 1999);
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.tables(Tables29(), true);
  s.stream.filter(standardCall(StdAudio, 10, 0x50000));  // longer than the window
  s.match(20, 0x1240);  // the low bits of the fill's distance
  s.match(20, 0x2230, LowBits::Repeat);
  s.fillTo(0x60000, 0x2F000);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  const std::vector<uint8_t> good = s.stream.takeEntry();
  uint32_t state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 200; round++) {
    std::vector<uint8_t> bad = good;
    const int flips = 1 + round % 8;
    for (int i = 0; i < flips; i++) {
      // Early bytes hold the tables and filter code, where damage matters most.
      const size_t at = round % 2 == 0 ? next() % 400 : next() % bad.size();
      bad[at] ^= static_cast<uint8_t>(1u << (next() % 8));
    }
    if (round % 5 == 0) bad.resize(next() % bad.size());
    decode(bad, s.want.size(), round % 3 == 0, 29, 0x80000);
  }
}

}  // namespace

}  // namespace vek
