/*
 * Converts char16_t text to little-endian bytes and back, with filler values showing where each
 * direction stops writing.
 */
#include "base/little_endian_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

TEST(LittleEndianTextTest, LowByteFirstUpToTheTerminator) {
  uint8_t bytes[12];
  std::fill(std::begin(bytes), std::end(bytes), uint8_t(0xAA));
  wideToLittleEndian(u"A\u20AC", bytes, 6);
  // 0x20AC is stored as AC 20 and the terminator as two zero bytes; the AA behind them shows that
  // the unused count is not padded.
  const uint8_t expected[] = {0x41, 0x00, 0xAC, 0x20, 0x00, 0x00, 0xAA};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), bytes));

  char16_t back[6];
  std::fill(std::begin(back), std::end(back), char16_t(0xBBBB));
  littleEndianToWide(bytes, back, 6);
  EXPECT_EQ(std::u16string(back), u"A\u20AC");
  EXPECT_EQ(back[3], 0xBBBB);  // nothing after the zero character
}

TEST(LittleEndianTextTest, CountBoundsBothWays) {
  uint8_t bytes[8];
  std::fill(std::begin(bytes), std::end(bytes), uint8_t(0xAA));
  wideToLittleEndian(u"abcdef", bytes, 2);
  // Two characters fill bytes 0 to 3, and no terminator follows when the count runs out.
  EXPECT_EQ(bytes[3], 0x00);
  EXPECT_EQ(bytes[4], 0xAA);
  char16_t back[4] = {0xBBBB, 0xBBBB, 0xBBBB, 0xBBBB};
  littleEndianToWide(bytes, back, 2);
  EXPECT_EQ(back[0], u'a');
  EXPECT_EQ(back[1], u'b');
  EXPECT_EQ(back[2], 0xBBBB);
}

}  // namespace

}  // namespace vek
