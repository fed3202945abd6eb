/*
 * Checks the helpers that turn numbers, names and times into console text. Each test calls a
 * helper directly, and the formatting ones write into a buffer whose size is given in characters.
 * The tests share no state.
 */
#include "console/display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../base/show_wide.h"
#include "console/progress_line.h"

namespace vek {

namespace {

// A total of 0 gives 0 percent instead of a division by zero, and a position past the total gives
// 100. The UINT64_MAX rows would overflow if the position were multiplied by 100 unscaled.
TEST(ProgressPercent, ScalesAndClamps) {
  const struct {
    uint64_t position, total;
    uint32_t percent;
  } cases[] = {
      {0, 0, 0},
      {5, 0, 0},
      // Scaled down first: 7812 of 15625.
      {2000000, 4000000, 49},
      {999999, 1000000, 99},
      {1000000, 3000000, 33},
      {300, 200, 100},
      {UINT64_MAX, UINT64_MAX, 100},
      {UINT64_MAX / 2, UINT64_MAX, 49},
      {1000001, 1000001, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(progressPercent(c.position, c.total), c.percent) << c.position << " of " << c.total;
  }
}

TEST(Display, SizesAreGroupedByThrees) {
  const std::pair<uint64_t, const char16_t*> cases[] = {
      {0, u"0"}, {999, u"999"}, {1000, u"1,000"}, {1234567, u"1,234,567"},
      {UINT64_MAX, u"18,446,744,073,709,551,615"},
  };
  for (const auto& [value, text] : cases) {
    char16_t buffer[48];
    formatSize(value, buffer, 48);
    EXPECT_EQ(std::u16string(buffer), text);
  }
}

TEST(Display, NamesUseTheOwnSeparatorAndShowNoControls) {
  char16_t buffer[64];
  makeDisplayName(u"a\\b/c\x1b[31m\r\n\x7f\x85é文", buffer, 64);
  const char16_t s = kDisplaySeparator;
  EXPECT_EQ(std::u16string(buffer), std::u16string(u"a") + s + u"b" + s + u"c?[31m????é文");
  // The extra argument keeps line feeds, but a carriage return still becomes a question mark.
  makeDisplayName(u"line\nnext\r", buffer, 64, true);
  EXPECT_EQ(std::u16string(buffer), u"line\nnext?");
  // Size 4 leaves room for three characters and the null.
  makeDisplayName(u"abcdef", buffer, 4);
  EXPECT_EQ(std::u16string(buffer), u"abc");
}

TEST(Display, WideCharactersTakeTwoColumns) {
  EXPECT_EQ(displayWidth(u"abc"), 3u);
  EXPECT_EQ(displayWidth(u"正在解压 a"), 10u);
  // The surrogate pair counts as one character of two columns, so with x the width is 3.
  EXPECT_EQ(displayWidth(u"\U0001F600x"), 3u);
}

TEST(Display, LocalTimeOfAnAbsentTimeIsEmpty) {
  // The x shows that an empty text is really written and the buffer is not just left alone.
  char16_t buffer[48] = u"x";
  formatLocalTime(TimeStamp(), buffer, 48);
  EXPECT_EQ(buffer[0], 0);
  TimeStamp set;
  set.setUnix(1700000000);
  formatLocalTime(set, buffer, 48);
  // 2023-11-14 or -15 depending on the zone; the form is fixed.
  EXPECT_EQ(std::u16string(buffer).size(), 16u) << show(buffer);
  EXPECT_EQ(std::u16string(buffer).substr(0, 8), u"2023-11-");
}

}  // namespace

}  // namespace vek
