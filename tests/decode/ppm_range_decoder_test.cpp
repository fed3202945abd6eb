#include <gtest/gtest.h>

#include "decode/ppm_range_decoder.h"
#include "ppm_buffer_source.h"

namespace vek {

namespace {

TEST(PpmRangeDecoderTest, StartTakesFourBytesMostSignificantFirst) {
  PpmBufferSource input({0x12, 0x34, 0x56, 0x78, 0x9A});
  PpmRangeDecoder coder;
  coder.start(input);
  EXPECT_EQ(coder.code(), 0x12345678u);
  EXPECT_EQ(coder.low(), 0u);
  EXPECT_EQ(coder.range(), 0xFFFFFFFFu);
  EXPECT_EQ(input.taken(), 4u);
}

TEST(PpmRangeDecoderTest, CountScalesTheRangeAndDecodeNarrowsIt) {
  PpmBufferSource input({0x80, 0x00, 0x00, 0x00});
  PpmRangeDecoder coder;
  coder.start(input);
  // 0x80000000 / (0xFFFFFFFF / 2): the upper half.
  EXPECT_EQ(coder.count(2), 1u);
  coder.decode(1, 2);
  EXPECT_EQ(coder.low(), 0x7FFFFFFFu);
  EXPECT_EQ(coder.range(), 0x7FFFFFFFu);
  // low and low + range differ in the top byte, and the range is large:
  // nothing to take in.
  coder.normalise(input);
  EXPECT_EQ(input.taken(), 4u);
}

TEST(PpmRangeDecoderTest, NormaliseTakesBytesWhileTheTopByteIsSettled) {
  PpmBufferSource input({0, 0, 0, 0, 0xAB, 0xCD});
  PpmRangeDecoder coder;
  coder.start(input);
  EXPECT_EQ(coder.count(256), 0u);
  coder.decode(0, 1);
  EXPECT_EQ(coder.range(), 0x00FFFFFFu);
  coder.normalise(input);
  EXPECT_EQ(input.taken(), 5u);
  EXPECT_EQ(coder.code(), 0xABu);
  EXPECT_EQ(coder.range(), 0xFFFFFF00u);
  EXPECT_EQ(coder.low(), 0u);
}

TEST(PpmRangeDecoderTest, ASmallRangeAcrossATopByteBoundaryIsCutAtLowsNextBoundary) {
  PpmBufferSource input({0x00, 0xFF, 0xFF, 0x00, 0x11, 0x22});
  PpmRangeDecoder coder;
  coder.start(input);
  // Range 0xFFFFFFFF / 0x20000 = 0x7FFF; the count 0xFFFF00 / 0x7FFF.
  EXPECT_EQ(coder.count(0x20000), 512u);
  coder.decode(512, 513);
  EXPECT_EQ(coder.low(), 0x00FFFE00u);
  EXPECT_EQ(coder.range(), 0x7FFFu);
  // low + range crosses 2^24 but the range is below 2^15: it becomes
  // -low AND 0x7FFF = 0x200, then one byte goes in.
  coder.normalise(input);
  EXPECT_EQ(input.taken(), 5u);
  EXPECT_EQ(coder.range(), 0x20000u);
  EXPECT_EQ(coder.low(), 0xFFFE0000u);
  EXPECT_EQ(coder.code(), 0xFFFF0011u);
}

TEST(PpmRangeDecoderTest, ShiftedCountDividesByTheRangeShifted) {
  PpmBufferSource input({0x40, 0x00, 0x00, 0x00});
  PpmRangeDecoder coder;
  coder.start(input);
  // A quarter of the way: 2^12 of 2^14.
  EXPECT_EQ(coder.countShifted(14), 0x1000u);
  EXPECT_EQ(coder.range(), 0xFFFFFFFFu >> 14);
}

TEST(PpmRangeDecoderTest, ARangeBelowTheTotalGivesACountNotBelowIt) {
  PpmBufferSource input({0, 0, 0, 0});
  PpmRangeDecoder coder;
  coder.start(input);
  coder.count(0x20000);
  coder.decode(0, 1);
  EXPECT_EQ(coder.range(), 0x7FFFu);
  EXPECT_GE(coder.count(0x10000), 0x10000u);
}

}  // namespace

}  // namespace vek
