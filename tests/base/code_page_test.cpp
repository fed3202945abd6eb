#include "base/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

// Windows-1252, the code page of the builds' test machines and of the
// portable build: the Western letters and the euro sign.
TEST(CodePageTest, RoundTripsWesternText) {
  const char narrow[] = "Caf\xE9 \x80 \xDF";
  const std::u16string wide = u"Caf\u00E9 \u20AC \u00DF";
  char16_t wideBuffer[16];
  ASSERT_TRUE(toWide(narrow, wideBuffer, 16));
  EXPECT_EQ(std::u16string(wideBuffer), wide);
  char narrowBuffer[16];
  ASSERT_TRUE(toNarrow(wide.c_str(), narrowBuffer, 16));
  EXPECT_STREQ(narrowBuffer, narrow);
}

TEST(CodePageTest, MissingCharactersAndShortBuffers) {
  char narrow[8];
  ASSERT_TRUE(toNarrow(u"a\u4E2Db", narrow, 8));
  EXPECT_STREQ(narrow, "a?b");
  EXPECT_FALSE(toNarrow(u"abcdefgh", narrow, 8));
  EXPECT_EQ(narrow[7], 0);
  char16_t wide[4];
  EXPECT_FALSE(toWide("abcd", wide, 4));
  EXPECT_EQ(wide[3], 0);
  EXPECT_TRUE(toWide("abc", wide, 4));
  EXPECT_EQ(std::u16string(wide), u"abc");
  EXPECT_TRUE(toWide("", wide, 4));
  EXPECT_EQ(std::u16string(wide), u"");
}

}  // namespace

}  // namespace vek
