/*
 * Tests the bit reader first, then the Huffman tables that draw their bits from it. Small
 * hand-made inputs pin down bit order, alignment and unusual length sets. The last test encodes
 * whole alphabets with CodeBook and BitWriter and decodes them again, comparing both the symbol
 * and the bit position after each step. Each reader holds a bare pointer, so its padded vector has
 * to outlive it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bit_writer.h"
#include "decode/bit_reader.h"
#include "decode/huff_table.h"
#include "stream50.h"

namespace vek {

namespace {

// A buffer the reader may peek past: its 8-byte loads need the slack.
std::vector<uint8_t> padded(std::vector<uint8_t> bytes) {
  bytes.resize(bytes.size() + 16, 0);
  return bytes;
}

TEST(BitReaderTest, PeeksMostSignificantBitFirstAtEveryBitPosition) {
  const std::vector<uint8_t> data = padded({0xA5, 0x3C, 0xF0, 0x0F, 0x96, 0x69});
  // The stream as one long big-endian number, read one bit at a time.
  auto bitAt = [&](size_t n) { return (data[n / 8] >> (7 - n % 8)) & 1u; };
  // Twelve starts cover all eight bit offsets and cross into the second byte. The furthest bit
  // read is 11 + 31 = 42, still inside the six data bytes.
  for (uint32_t start = 0; start < 12; start++) {
    BitReader reader;
    reader.buffer = data.data();
    reader.skipBits(start);
    uint32_t want16 = 0;
    uint32_t want32 = 0;
    for (uint32_t i = 0; i < 32; i++) {
      // The 16-bit value is the top half of the 32-bit one: at start 0 they are 0xA53C and
      // 0xA53CF00F.
      if (i < 16) want16 = (want16 << 1) | bitAt(start + i);
      want32 = (want32 << 1) | bitAt(start + i);
    }
    EXPECT_EQ(reader.peekBits16(), want16) << "at bit " << start;
    EXPECT_EQ(reader.peekBits32(), want32) << "at bit " << start;
    // Checked after both peeks, so this also proves that peeking does not move the reader.
    EXPECT_EQ(reader.pos, static_cast<int32_t>(start / 8));
    EXPECT_EQ(reader.bit, start % 8);
  }
}

TEST(BitReaderTest, AlignSkipsToTheNextByteOnlyInsideOne) {
  const std::vector<uint8_t> data = padded({0, 0, 0});
  BitReader reader;
  reader.buffer = data.data();
  // At bit 0 the reader must stay put; after three bits it must move on to byte 1.
  reader.alignToByte();
  EXPECT_EQ(reader.pos, 0);
  reader.skipBits(3);
  reader.alignToByte();
  EXPECT_EQ(reader.pos, 1);
  EXPECT_EQ(reader.bit, 0u);
}

// How many bits decodeSymbol took.
uint32_t consumed(const BitReader& reader) { return reader.pos * 8 + reader.bit; }

TEST(HuffTableTest, AllZeroLengthsDecodeSymbolZeroFromFifteenBits) {
  // The sizes of the code-length, distance and main alphabets.
  for (uint32_t count : {20u, 64u, 306u}) {
    HuffTable table;
    const std::vector<uint8_t> lengths(count, 0);
    buildTable(lengths.data(), count, table);
    // Different bit patterns show that the result does not depend on what the 15 bits hold.
    for (uint8_t fill : {0x00, 0x5A, 0xFF}) {
      const std::vector<uint8_t> data = padded(std::vector<uint8_t>(4, fill));
      BitReader reader;
      reader.buffer = data.data();
      EXPECT_EQ(decodeSymbol(reader, table), 0u) << count << " symbols";
      EXPECT_EQ(consumed(reader), 15u) << count << " symbols";
    }
  }
}

TEST(HuffTableTest, SingleCodeOfLengthOneDecodesAZeroBit) {
  std::vector<uint8_t> lengths(64, 0);
  // The only code is a single 0 bit, so a run of zero bits yields symbol 37 again and again, one
  // bit each time.
  lengths[37] = 1;
  HuffTable table;
  buildTable(lengths.data(), 64, table);
  const std::vector<uint8_t> data = padded({0x00, 0x00, 0x00});
  BitReader reader;
  reader.buffer = data.data();
  for (uint32_t i = 1; i <= 5; i++) {
    EXPECT_EQ(decodeSymbol(reader, table), 37u);
    EXPECT_EQ(consumed(reader), i);
  }
}

TEST(HuffTableTest, OnlyTheLowFourBitsOfALengthCount) {
  std::vector<uint8_t> lengths(20, 0);
  lengths[3] = 0x11;  // length 1
  lengths[9] = 0x21;  // length 1
  HuffTable table;
  // Masked with 15, both lengths are 1, so symbol 3 gets code 0 and symbol 9 gets code 1.
  buildTable(lengths.data(), 20, table);
  const std::vector<uint8_t> data = padded({0x40});  // bits 0 1
  BitReader reader;
  reader.buffer = data.data();
  EXPECT_EQ(decodeSymbol(reader, table), 3u);
  EXPECT_EQ(decodeSymbol(reader, table), 9u);
  EXPECT_EQ(consumed(reader), 2u);
}

// Lengths 1..15 over the alphabet that form a complete code, with codes
// longer than either quick-table width.
std::vector<uint8_t> skewedLengths(uint32_t count) {
  std::vector<uint8_t> lengths(count, 0);
  // Kraft sum: lengths 1..14 once each leave room for exactly two codes of
  // length 15 (1/2 + 1/4 + ... + 1/2^14 + 2/2^15 = 1).
  uint32_t symbol = count - 1;
  // The step spreads the codes over the alphabet, with the shortest at the highest symbol. For 306
  // symbols it is 18, going from 305 down to 71, clear of symbols 0 and 1. A count below 17 would
  // make the step 0 and overwrite one entry.
  for (uint8_t length = 1; length <= 14; length++, symbol -= count / 17) lengths[symbol] = length;
  lengths[1] = 15;
  lengths[0] = 15;
  return lengths;
}

// A flat code of `count` symbols: as long as needed, left incomplete.
std::vector<uint8_t> flatLengths(uint32_t count) {
  // Finds the smallest length with 2^length >= count: 306 symbols need 9 bits, 44 need 6 and 16
  // need 4.
  uint8_t length = 1;
  while ((1u << length) < count) length++;
  return std::vector<uint8_t>(count, length);
}

TEST(HuffTableTest, DecodesWhatCanonicalCodesWrite) {
  struct Case {
    const char* name;
    std::vector<uint8_t> lengths;
  };
  const Case cases[] = {
      {"main, skewed", skewedLengths(306)},
      {"distance, skewed", skewedLengths(64)},
      {"code lengths, skewed", skewedLengths(20)},
      {"main, flat", flatLengths(306)},
      {"low distance, flat", flatLengths(16)},
      {"repeat lengths, flat", flatLengths(44)},
  };
  for (const Case& c : cases) {
    const uint32_t count = static_cast<uint32_t>(c.lengths.size());
    const CodeBook codes(c.lengths);
    BitWriter out;
    std::vector<uint32_t> sent;
    std::vector<size_t> ends;
    // Repeating the alphabet also puts symbols at different bit offsets whenever a round does not
    // end on a byte boundary.
    for (uint32_t round = 0; round < 3; round++) {
      for (uint32_t symbol = 0; symbol < count; symbol++) {
        // Symbols of length 0 have no code, and CodeBook::put would report a failure for them.
        if (c.lengths[symbol] == 0) continue;
        codes.put(out, symbol);
        sent.push_back(symbol);
        ends.push_back(out.bitCount());
      }
    }
    HuffTable table;
    buildTable(c.lengths.data(), count, table);
    const std::vector<uint8_t> data = padded(out.bytes());
    BitReader reader;
    reader.buffer = data.data();
    for (size_t i = 0; i < sent.size(); i++) {
      // Stops at the first mismatch, since one wrong code length would shift all later symbols.
      ASSERT_EQ(decodeSymbol(reader, table), sent[i]) << c.name << ", symbol #" << i;
      ASSERT_EQ(consumed(reader), ends[i]) << c.name << ", symbol #" << i;
    }
  }
}

}  // namespace

}  // namespace vek
