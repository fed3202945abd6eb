#include "field_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct VarintCase {
  uint64_t value;
  std::vector<uint8_t> bytes;
};

TEST(FieldBuffer, VarintsTakeSevenBitsPerByteLowGroupFirst) {
  const VarintCase cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      {(1u << 21) - 1, {0xFF, 0xFF, 0x7F}},
      {1u << 21, {0x80, 0x80, 0x80, 0x01}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {UINT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
  };
  for (const VarintCase& c : cases) {
    FieldBuffer buffer;
    buffer.varint(c.value);
    EXPECT_EQ(buffer.data(), c.bytes) << c.value;
    EXPECT_EQ(varintLength(c.value), c.bytes.size()) << c.value;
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
