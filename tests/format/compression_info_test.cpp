/*
 * Checks the packing of version, solid flag, method and dictionary size into one integer, and the
 * way back. The dictionary is kept as a power-of-two exponent, so only sizes of that form survive
 * the round trip unchanged.
 */
#include "format/compression_info.h"

#include <gtest/gtest.h>

namespace vek {

namespace {

constexpr uint64_t kMiB = 1u << 20;

TEST(CompressionInfo, FieldsPackIntoTheirBits) {
  const struct {
    CompressionInfo info;
    uint32_t field;
  } cases[] = {
      // bits 0-5 version - 50, bit 6 solid, bits 7-9 method, bits 10-13 the
      // dictionary's exponent above 128 KiB.
      {{50, false, 0, 128u << 10}, 0},
      {{50, true, 3, 4 * kMiB}, 0x40 | 3 << 7 | 5 << 10},
      {{50, false, 5, 1024 * kMiB}, 5 << 7 | 13 << 10},
      {{51, false, 1, 256u << 10}, 1 | 1 << 7 | 1 << 10},
      {{50, false, 2, uint64_t{4096} * kMiB}, 2 << 7 | 15 << 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(packCompressionInfo(c.info), c.field);
    const CompressionInfo back = unpackCompressionInfo(c.field);
    EXPECT_EQ(back.version, c.info.version);
    EXPECT_EQ(back.solid, c.info.solid);
    EXPECT_EQ(back.method, c.info.method);
    EXPECT_EQ(back.dictionary, c.info.dictionary);
  }
}

TEST(CompressionInfo, DictionariesRoundUpToAPowerOfTwo) {
  const struct {
    uint64_t dictionary;
    // Anything below 128 KiB takes that minimum, one byte more already doubles it, and an exact
    // power stays.
    uint64_t stored;
  } cases[] = {{1, 128u << 10}, {(128u << 10) + 1, 256u << 10}, {3 * kMiB, 4 * kMiB}, {4 * kMiB, 4 * kMiB}};
  for (const auto& c : cases) {
    CompressionInfo info;
    info.dictionary = c.dictionary;
    EXPECT_EQ(unpackCompressionInfo(packCompressionInfo(info)).dictionary, c.stored) << c.dictionary;
  }
}

TEST(CompressionInfo, BitsAboveTheDictionaryAreNotPartOfIt) {
  // Bit 14 lies just above the exponent. Counted in, it would turn exponent 2 into 18; ignored,
  // the result is 128 KiB << 2 = 512 KiB.
  const CompressionInfo info = unpackCompressionInfo(uint64_t{1} << 14 | 2 << 10 | 7 << 7 | 0x3F);
  EXPECT_EQ(info.dictionary, 512u << 10);
  EXPECT_EQ(info.method, 7u);
  EXPECT_EQ(info.version, 50u + 63);
  EXPECT_FALSE(info.solid);
}

}  // namespace

}  // namespace vek
