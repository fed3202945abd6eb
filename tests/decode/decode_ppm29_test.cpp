// PPMd blocks in method 2.9 streams, built from what a fresh model is
// known to decode: code bytes that are all 0 give its likeliest byte, 0,
// again and again; the first byte of a fresh order-2 model is the code's
// count among 256 equal symbols; a count at the total is a model error.
#include <gtest/gtest.h>

#include <vector>

#include "decode_fixture.h"
#include "script29.h"

namespace vek {

namespace {

// A block header for a new model of order 2 in 1 MiB.
const std::vector<uint8_t> kNewModel = {0xA1, 0x00};
// A header that goes on with the current model.
const std::vector<uint8_t> kSameModel = {0x80};

std::vector<uint8_t> block(std::vector<uint8_t> header, const std::vector<uint8_t>& code) {
  header.insert(header.end(), code.begin(), code.end());
  return header;
}

std::vector<uint8_t> zeros(size_t count) { return std::vector<uint8_t>(count, 0); }

// Code bytes whose count picks `byte` as a fresh model's first byte.
std::vector<uint8_t> firstByte(uint8_t byte) {
  const uint32_t code = byte * 0xFF00FFu + 0x1234;
  return {static_cast<uint8_t>(code >> 24), static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 8),
          static_cast<uint8_t>(code)};
}

std::vector<uint8_t> joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DecodePpm29Test : public DecodeTest {
 protected:
  void SetUp() override { decoder.prepareWindow(0x40000, false); }

  std::vector<uint8_t> decodeEntry(Stream29& stream, size_t size, bool solid = false) {
    return decode(stream.takeEntry(), size, solid, 29);
  }
};

// An LZ block that ends with new tables is followed by a PPMd block at the
// next byte; its bytes go to the window like literals, up to the entry's size.
TEST_F(DecodePpm29Test, LzBlockSwitchesToAPpmdBlock) {
  for (size_t size : {size_t{1000}, size_t{0x50000}}) {
    Script29 s;
    s.stream.tables();
    s.literals(noiseBytes(333, 1));
    s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
    s.stream.ppmBytes(block(kNewModel, zeros(4000)));
    const std::vector<uint8_t> want = joined(s.want, zeros(size - s.want.size()));
    const std::vector<uint8_t> got = decodeEntry(s.stream, size);
    EXPECT_TRUE(got == want) << size << " bytes";
  }
}

// The block's header and first code bytes lie around the point where the
// input buffer is refilled and its unread bytes moved to its start.
TEST_F(DecodePpm29Test, FirstByteOfTheModelAtOffsetsAroundARefill) {
  const std::vector<uint8_t> literals = noiseBytes(0x8000, 2);
  Stream29 tablesOnly;
  tablesOnly.tables();
  // Literals have 9 bits, the block end 10.
  const size_t first = (0x7FC0 * 8 - tablesOnly.bits().bitCount() - 10) / 9;
  for (size_t count = first; count < first + 0x60 * 8 / 9; count++) {
    Script29 s;
    s.stream.tables();
    s.literals(std::vector<uint8_t>(literals.begin(), literals.begin() + static_cast<ptrdiff_t>(count)));
    s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
    const size_t offset = (s.stream.bits().bitCount() + 7) / 8;
    s.stream.ppmBytes(block(kNewModel, joined(firstByte('A'), zeros(0x1000))));
    const std::vector<uint8_t> want = joined(s.want, {'A'});
    EXPECT_TRUE(decodeEntry(s.stream, want.size()) == want) << "block at " << offset;
  }
}

// A PPMd entry ends with the data it has; the next solid entry starts with
// a block header rather than with more code bytes for the running range
// decoder: here a continuation of the model whose code is at the total, an
// error at once.
TEST_F(DecodePpm29Test, SolidEntryAfterAPpmdEntryStartsWithAHeader) {
  Stream29 first;
  first.ppmBytes(block(kNewModel, zeros(100)));
  ASSERT_EQ(decodeEntry(first, 500), zeros(500));
  Stream29 next;
  next.ppmBytes(block(kSameModel, {0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_TRUE(decodeEntry(next, 700, true).empty());
}

// A model error ends the entry after writing out what came before it and
// resets the model: a model that has learned many zeros decodes a code
// that a fresh one reads as 'A' as another 0.
TEST_F(DecodePpm29Test, ModelErrorEndsTheEntryAndResetsTheModel) {
  Stream29 learn;
  learn.ppmBytes(block(kNewModel, zeros(100)));
  ASSERT_EQ(decodeEntry(learn, 5000), zeros(5000));
  Stream29 learned;
  learned.ppmBytes(block(kSameModel, firstByte('A')));
  ASSERT_EQ(decodeEntry(learned, 1, true), zeros(1));

  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(500, 3));
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.ppmBytes(block(kSameModel, {0xFF, 0xFF, 0xFF, 0xFF}));
  s.stream.literals({1, 2, 3});
  EXPECT_EQ(decodeEntry(s.stream, 503), s.want);

  Stream29 next;
  next.ppmBytes(block(kSameModel, firstByte('A')));
  EXPECT_EQ(decodeEntry(next, 1, true), std::vector<uint8_t>({'A'}));
}

TEST_F(DecodePpm29Test, RefusedBlockHeaderEndsTheEntry) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(500, 3));
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.ppmBytes({0xA0, 0x00, 0, 0, 0, 0});  // order 1
  s.stream.literals({1, 2, 3});
  EXPECT_EQ(decodeEntry(s.stream, 503), s.want);
}

TEST_F(DecodePpm29Test, SolidEntryAfterAModelErrorStartsWithTables) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(200, 4));
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.ppmBytes(block(kNewModel, {0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_EQ(decodeEntry(s.stream, 200), s.want);
  const size_t before = s.want.size();
  s.stream.tables();
  s.literals({'a', 'b'});
  s.match(10, 150);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decodeEntry(s.stream, 12, true), s.since(before));
}

}  // namespace

}  // namespace vek
