/*
 * Checks the exact bytes FieldBuffer writes for varints and fixed-width integers, and reads the
 * varints back with decodeVarint.
 */
#include "field_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek::pack {

namespace {

// A padded varint keeps its width when it is rewritten with another value,
// and reads back as the value.
TEST(FieldBuffer, PaddedVarintsTakeAtLeastTheirWidth) {
  // Each byte holds seven bits, lowest first, and its top bit says that more follow. 300 is 2 *
  // 128 + 44, hence 0xAC 0x02. At width 4 the 0x02 becomes 0x82, and 0x80 0x00 add only zero bits.
  // The width is a minimum: the largest value takes ten bytes despite width 3.
  const struct {
    uint64_t value;
    size_t width;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {5, 0, {0x05}},
      {5, 1, {0x05}},
      {5, 3, {0x85, 0x80, 0x00}},
      {0, 2, {0x80, 0x00}},
      {300, 2, {0xAC, 0x02}},
      {300, 4, {0xAC, 0x82, 0x80, 0x00}},
      {UINT64_MAX, 3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    FieldBuffer buffer;
    buffer.varint(c.value, c.width);
    EXPECT_EQ(buffer.data(), c.bytes);
    uint64_t back = 0;
    EXPECT_EQ(decodeVarint(buffer.data().data(), buffer.size(), back), c.bytes.size());
    EXPECT_EQ(back, c.value);
  }
}

TEST(FieldBuffer, FixedWidthIntegersAreLittleEndian) {
  FieldBuffer buffer;
  buffer.u32(0x04030201);
  buffer.u64(0x0C0B0A0908070605ULL);
  const std::vector<uint8_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(buffer.data(), expected);
}

}  // namespace

}  // namespace vek::pack
