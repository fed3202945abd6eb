/*
 * Checks the output filters in two stages. First, applied calls applyFilter50 on single blocks,
 * and the results are compared with listed bytes or with the reference transforms. Then
 * Filter50StreamTest decodes whole streams: a Script50 collects the packed bits in stream and the
 * unfiltered bytes in want, the test filters the same ranges of want, and decode must give equal
 * output. A filter's start in the stream counts from the bytes decoded so far, while the E8 and
 * ARM transforms need the position in the whole output.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decode/filter50.h"
#include "decode_fixture.h"
#include "filter_reference.h"
#include "script50.h"

namespace vek {

namespace {

// Takes data by value because a filter may work in place. The result may lie in data or in
// deltaOutput, which both end with this call, so it is copied out. A null result becomes an empty
// vector, which looks the same as the result for an empty input.
std::vector<uint8_t> applied(std::vector<uint8_t> data, uint8_t kind, uint32_t offset,
                             uint8_t channels = 1) {
  GrowArray<uint8_t> deltaOutput;
  const FilterRecord record = {0, static_cast<uint32_t>(data.size()), kind, channels, false};
  const uint8_t* out =
      applyFilter50(data.data(), static_cast<uint32_t>(data.size()), record, offset, deltaOutput);
  if (out == nullptr) return {};
  return std::vector<uint8_t>(out, out + data.size());
}

// In the delta rows each channel's differences lie together and are subtracted from a running
// value that starts at 0. With two channels, 1 2 gives FF FD for bytes 0 and 2, and 3 4 gives FD
// F9 for bytes 1 and 3.
TEST(Filter50Test, SmallCases) {
  struct Case {
    const char* name;
    uint8_t kind;
    uint8_t channels;
    uint32_t offset;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
  };
  // An E8 address is reduced by its own position, offset + 1 here: address 0 at offset 0 becomes
  // -1. A negative one is raised by 16 MiB only if adding the position makes it non-negative: -5
  // at offset 10 gives 6, so 0x00FFFFFB is stored, while -16 at offset 0 stays. ARM counts in
  // words of 4 bytes: 1 at offset 8 becomes 1 - 2 = -1 in 24 bits.
  const Case cases[] = {
      {"E8, too short", KindE8, 1, 0, {0xE8, 0, 0, 0}, {0xE8, 0, 0, 0}},
      {"E8, address 0", KindE8, 1, 0, {0xE8, 0, 0, 0, 0, 0}, {0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
      {"E8 leaves E9", KindE8, 1, 0, {0xE9, 0, 0, 0, 0, 0}, {0xE9, 0, 0, 0, 0, 0}},
      {"E8E9 takes E9", KindE8E9, 1, 0, {0xE9, 0, 0, 0, 0, 0}, {0xE9, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
      {"E8, negative address in range", KindE8, 1, 10,
       {0xE8, 0xFB, 0xFF, 0xFF, 0xFF, 0}, {0xE8, 0xFB, 0xFF, 0xFF, 0x00, 0}},
      {"E8, negative address out of range", KindE8, 1, 0,
       {0xE8, 0xF0, 0xFF, 0xFF, 0xFF, 0}, {0xE8, 0xF0, 0xFF, 0xFF, 0xFF, 0}},
      {"E8, address beyond 16 MiB", KindE8, 1, 0,
       {0xE8, 0, 0, 0, 1, 0}, {0xE8, 0, 0, 0, 1, 0}},
      {"E8, offset taken modulo 16 MiB", KindE8, 1, 0xFFFFFF,
       {0xE8, 5, 0, 0, 0, 0}, {0xE8, 5, 0, 0, 0, 0}},
      {"E8, the address is skipped", KindE8, 1, 0,
       {0xE8, 0xE8, 0, 0, 0, 0, 0}, {0xE8, 0xE7, 0, 0, 0, 0, 0}},
      {"ARM", KindArm, 1, 8, {1, 0, 0, 0xEB}, {0xFF, 0xFF, 0xFF, 0xEB}},
      {"ARM, too short", KindArm, 1, 8, {1, 0, 0xEB}, {1, 0, 0xEB}},
      {"ARM, other opcode", KindArm, 1, 8, {1, 0, 0, 0xEA}, {1, 0, 0, 0xEA}},
      {"delta, two channels", KindDelta, 2, 0, {1, 2, 3, 4}, {0xFF, 0xFD, 0xFD, 0xF9}},
      {"delta, uneven channels", KindDelta, 3, 0, {1, 2, 3, 4, 5}, {0xFF, 0xFD, 0xFB, 0xFD, 0xF9}},
  };
  for (const Case& c : cases) EXPECT_EQ(applied(c.in, c.kind, c.offset, c.channels), c.out) << c.name;
}

TEST(Filter50Test, KindsFourToSevenGiveNoOutput) {
  for (uint8_t kind = 4; kind < 8; kind++) EXPECT_TRUE(applied({1, 2, 3, 4, 5}, kind, 0).empty());
}

TEST(Filter50Test, MatchesTheReferenceTransformsOnLongBlocks) {
  // Offset 3 is not a multiple of 4; 0xFFFF00 crosses 16 MiB after 256 bytes, and 0xFFFFFFF0 wraps
  // a 32-bit position after 16.
  for (uint32_t offset : {0u, 3u, 0xFFFF00u, 0xFFFFFFF0u}) {
    const std::vector<uint8_t> data = codeLikeBytes(20000, offset + 1);
    for (bool e9 : {false, true}) {
      std::vector<uint8_t> want = data;
      referenceE8(want, offset, e9);
      EXPECT_EQ(applied(data, e9 ? KindE8E9 : KindE8, offset), want) << "E8, E9 " << e9 << ", offset " << offset;
    }
    std::vector<uint8_t> want = data;
    referenceArm(want, offset);
    EXPECT_EQ(applied(data, KindArm, offset), want) << "ARM at " << offset;
  }
  const std::vector<uint8_t> data = noiseBytes(10007, 9);
  // 10007 is not a multiple of 3, 4 or 32, so those channels differ in length: with 32, the first
  // 23 have 313 bytes and the others 312.
  for (uint8_t channels : {1, 3, 4, 32}) {
    EXPECT_EQ(applied(data, KindDelta, 0, channels), referenceDelta(data, channels)) << int{channels};
  }
}

// Opcodes packed close at every alignment and block length, among bytes
// one bit away from them, where a scan over several bytes at once could
// miss one or take a neighbour for one.
TEST(Filter50Test, DenseOpcodesAtEveryAlignment) {
  const uint8_t mix[] = {0xE8, 0xE9, 0xEA, 0x68, 0xE0, 0xE8, 0x00, 0xE9, 0xFF, 0xC8, 0xE8};
  for (uint32_t length = 0; length <= 40; length++) {
    for (uint32_t shift = 0; shift < 11; shift++) {
      std::vector<uint8_t> data(length);
      // 7 and 11 have no common factor, so 11 bytes in a row use every entry of mix once; shift
      // moves the starting entry and is also the block's offset.
      for (uint32_t i = 0; i < length; i++) data[i] = mix[(i * 7 + shift) % 11];
      for (bool e9 : {false, true}) {
        std::vector<uint8_t> want = data;
        referenceE8(want, shift, e9);
        EXPECT_EQ(applied(data, e9 ? KindE8E9 : KindE8, shift), want)
            << "length " << length << ", shift " << shift << ", E9 " << e9;
      }
    }
  }
}

// Filters carried by the stream and applied on the way out of the window.
class Filter50StreamTest : public DecodeTest {
 protected:
  void SetUp() override { decoder.prepareWindow(0x40000, false); }
};

// Replaces want[start, start + length) by its filtered form.
void filterRange(std::vector<uint8_t>& want, size_t start, size_t length,
                 void (*transform)(std::vector<uint8_t>&, uint32_t)) {
  // start serves as the offset too, which holds as long as want still has every byte before it.
  std::vector<uint8_t> block(want.begin() + start, want.begin() + start + length);
  transform(block, static_cast<uint32_t>(start));
  std::copy(block.begin(), block.end(), want.begin() + start);
}

void e8e9(std::vector<uint8_t>& block, uint32_t offset) { referenceE8(block, offset, true); }
void e8(std::vector<uint8_t>& block, uint32_t offset) { referenceE8(block, offset, false); }
void arm(std::vector<uint8_t>& block, uint32_t offset) { referenceArm(block, offset); }

TEST_F(Filter50StreamTest, DeltaOverThirtyTwoChannels) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(100, 1));
  s.stream.filter(50, 3000, KindDelta, 32);
  s.literals(noiseBytes(4000, 2));
  s.stream.endBlock();
  std::vector<uint8_t> want = s.want;
  // The filter was queued 50 bytes ahead of the 100 already decoded, so its block is bytes 150 to
  // 3149. Delta does not depend on the position, so no offset is passed.
  const std::vector<uint8_t> block(want.begin() + 150, want.begin() + 3150);
  const std::vector<uint8_t> delta = referenceDelta(block, 32);
  std::copy(delta.begin(), delta.end(), want.begin() + 150);
  EXPECT_EQ(decode(s.stream.bytes(), want.size()), want);
}

TEST_F(Filter50StreamTest, ArmAndE8WithTheirOutputPositions) {
  Script50 s;
  s.stream.tables();
  s.literals(codeLikeBytes(1000, 3));
  s.stream.filter(4, 2000, KindArm);
  s.literals(codeLikeBytes(3000, 4));
  s.stream.filter(0, 500, KindE8);
  s.literals(codeLikeBytes(600, 5));
  s.stream.endBlock();
  std::vector<uint8_t> want = s.want;
  filterRange(want, 1004, 2000, arm);
  filterRange(want, 4000, 500, e8);
  EXPECT_EQ(decode(s.stream.bytes(), want.size()), want);
}

// A block that straddles a write-out is held back until it is complete;
// the window here is large enough for 4 MiB pieces.
TEST_F(Filter50StreamTest, E8E9AcrossAFourMiBWriteOut) {
  decoder.prepareWindow(16 << 20, false);
  // The block starts 70000 bytes before the 4 MiB mark and ends 80000 after it.
  const size_t blockStart = (4 << 20) - 70000;
  const uint32_t blockLength = 150000;
  Script50 s;
  s.stream.tables();
  s.stream.filter(static_cast<uint32_t>(blockStart), blockLength, KindE8E9);
  s.literals(codeLikeBytes(0x10000, 6));
  s.fillTo(blockStart - 1000, 0x10000);
  // Queued behind the first, its block starts after the first one ends.
  const size_t secondStart = blockStart + blockLength + 10;
  s.stream.filter(static_cast<uint32_t>(secondStart - s.want.size()), 20000, KindE8);
  s.fillTo((5 << 20), 0x10000 - 3);
  s.stream.endBlock();
  std::vector<uint8_t> want = s.want;
  filterRange(want, blockStart, blockLength, e8e9);
  filterRange(want, secondStart, 20000, e8);
  const std::vector<uint8_t> got = decode(s.stream.bytes(), want.size());
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

// A block whose start lies beyond the unwritten data is in the window's
// next pass: it is left for the write-out after that.
TEST_F(Filter50StreamTest, BlockInTheNextPassOfTheWindow) {
  Script50 s;
  s.stream.tables();
  s.literals(codeLikeBytes(10000, 7));
  // Counted from the 10000 bytes already decoded, the block starts at output position 0x40000 +
  // 500. That is position 500 of the window, which still holds bytes of the first pass when the
  // filter is read.
  s.stream.filter(0x40000 - 10000 + 500, 3000, KindE8E9);
  s.fillTo(0x40000 + 8000, 9999);
  s.stream.endBlock();
  std::vector<uint8_t> want = s.want;
  filterRange(want, 0x40000 + 500, 3000, e8e9);
  EXPECT_EQ(decode(s.stream.bytes(), want.size()), want);
}

// A dropped block still counts: later filters see their true output
// position.
TEST_F(Filter50StreamTest, KindsFourToSevenDropTheirBlockButCountIt) {
  for (uint8_t kind = 4; kind < 8; kind++) {
    Script50 s;
    s.stream.tables();
    s.literals(codeLikeBytes(200, 8));
    s.stream.filter(100, 50, kind);
    s.stream.filter(180, 400, KindE8);
    s.literals(codeLikeBytes(1000, 9));
    s.stream.endBlock();
    std::vector<uint8_t> want = s.want;
    // The E8 block starts 180 after 200. It is filtered before the erase because its position
    // counts the 50 dropped bytes; afterwards it would stand at 330 and get the wrong offset.
    filterRange(want, 380, 400, e8);
    want.erase(want.begin() + 300, want.begin() + 350);
    EXPECT_EQ(decode(s.stream.bytes(), s.want.size()), want) << "kind " << int{kind};
  }
}

TEST_F(Filter50StreamTest, EmptyBlocksChangeNothing) {
  Script50 s;
  s.stream.tables();
  s.literals(codeLikeBytes(300, 10));
  s.stream.filter(10, 0, KindE8);
  s.stream.filter(20, 0, KindDelta, 4);
  s.literals(codeLikeBytes(300, 11));
  s.stream.endBlock();
  EXPECT_EQ(decode(s.stream.bytes(), s.want.size()), s.want);
}

TEST_F(Filter50StreamTest, FilteredBlocksGoOutWholePastTheExpectedSize) {
  Script50 s;
  s.stream.tables();
  s.literals(codeLikeBytes(100, 12));
  s.stream.filter(0, 1000, KindE8E9);
  s.literals(codeLikeBytes(3000, 13));
  s.stream.endBlock();
  std::vector<uint8_t> want = s.want;
  filterRange(want, 100, 1000, e8e9);
  // The expected size of 110 falls 10 bytes into the block at 100 to 1099, which still comes out
  // whole, with nothing after it.
  want.resize(1100);
  EXPECT_EQ(decode(s.stream.bytes(), 110), want);
}

TEST_F(Filter50StreamTest, TooManyPendingFiltersAreDropped) {
  Script50 s;
  s.stream.tables();
  s.literals(codeLikeBytes(100, 14));
  // Empty blocks stay queued: after the write-out the queue is still full.
  for (int i = 0; i < 8200; i++) s.stream.filter(0, 0, KindE8);
  s.stream.filter(10, 200, KindE8);
  s.literals(codeLikeBytes(400, 15));
  s.stream.endBlock();
  std::vector<uint8_t> want = s.want;
  // The filter read after the 8200 empty ones must still take effect, so dropping pending filters
  // may not lose this one.
  filterRange(want, 110, 200, e8);
  EXPECT_EQ(decode(s.stream.bytes(), want.size()), want);
}

}  // namespace

}  // namespace vek
