/*
 * Checks the conversion between decimal text and int64_t in both directions. Text without a usable
 * number gives 0, and output that does not fit is cut.
 */
#include "base/decimal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "show_wide.h"

namespace vek {

namespace {

TEST(ParseInt64Test, Values) {
  struct Case {
    const char16_t* text;
    int64_t value;
  };
  // Parsing stops at the first non-digit and accepts only a minus as sign. The last value is 2^64
  // + 1, which leaves 1.
  const Case cases[] = {
      {u"0", 0},
      {u"123abc", 123},
      {u"-45", -45},
      {u"", 0},
      {u"-", 0},
      {u"+5", 0},
      {u" 5", 0},
      {u"9223372036854775807", INT64_MAX},
      {u"-9223372036854775808", INT64_MIN},
      {u"18446744073709551617", 1},  // wraps
  };
  for (const Case& c : cases) EXPECT_EQ(parseInt64(c.text), c.value) << show(c.text);
}

TEST(Int64ToTextTest, Values) {
  struct Case {
    int64_t value;
    size_t size;
    const char16_t* text;
  };
  // A size of 5 leaves four places, so the leading digits "1234" remain.
  const Case cases[] = {
      {0, 8, u"0"},
      {-7, 8, u"-7"},
      {1234567, 8, u"1234567"},
      {1234567, 5, u"1234"},
      {INT64_MIN, 32, u"-9223372036854775808"},
      {INT64_MAX, 32, u"9223372036854775807"},
  };
  for (const Case& c : cases) {
    char16_t buffer[32];
    int64ToText(c.value, buffer, c.size);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
}

}  // namespace

}  // namespace vek
