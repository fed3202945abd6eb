/*
 * Checks the one-byte check of a block header: 0x5A combined by XOR with the flags and the three
 * bytes of the size. Zero size bytes change nothing, so the expected values leave them out: flags
 * 0x8A with size 0x100 give 0x5A ^ 0x8A ^ 0x01 = 0xD1.
 */
#include "format/block_check50.h"

#include <gtest/gtest.h>

namespace vek {

namespace {

TEST(BlockCheck, MixesTheFlagsWithEverySizeByte) {
  const struct {
    uint8_t flags;
    uint32_t size;
    uint8_t check;
  } cases[] = {
      {0x00, 0x01, 0x5A ^ 0x01},
      {0xC7, 0xFF, 0x5A ^ 0xC7 ^ 0xFF},
      {0x8A, 0x100, 0x5A ^ 0x8A ^ 0x01},
      {0x96, 0x123456, 0x5A ^ 0x96 ^ 0x56 ^ 0x34 ^ 0x12},
      {0xD1, 0xFFFFFF, 0x5A ^ 0xD1 ^ 0xFF ^ 0xFF ^ 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(blockCheckByte(c.flags, c.size), c.check) << c.size;
}

TEST(BlockCheck, AnyOneDamagedBitOfFlagsOrSizeChangesIt) {
  const uint8_t flags = kBlockLast | kBlockHasTables | 0x15;
  const uint32_t size = 0xA5C3E1;
  const uint8_t check = blockCheckByte(flags, size);
  for (unsigned bit = 0; bit < 8; bit++) {
    EXPECT_NE(blockCheckByte(static_cast<uint8_t>(flags ^ (1u << bit)), size), check) << "flags bit " << bit;
  }
  // Sizes fill 24 bits. One flipped bit flips the same bit of the result, so no single error can
  // cancel out.
  for (unsigned bit = 0; bit < 24; bit++) {
    EXPECT_NE(blockCheckByte(flags, size ^ (1u << bit)), check) << "size bit " << bit;
  }
}

}  // namespace

}  // namespace vek
