/*
 * Checks case-insensitive comparison of UTF-16 strings, whole and bounded by a count, and the
 * upper-casing of single characters. Each pair of strings in the two tables is compared in both
 * directions, so an asymmetric mapping would show up. Ordered pairs must give exactly -1 and 1,
 * not just a negative or positive number.
 */
#include "base/case_compare.h"

#include <gtest/gtest.h>

#include <string>

#include "show_wide.h"

namespace vek {

namespace {

TEST(CompareNoCaseTest, EqualIgnoringCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
  };
  const Case cases[] = {
      {u"ReadMe.TXT", u"readme.txt"},
      {u"\u00C0\u00C9\u00D6\u00DE", u"\u00E0\u00E9\u00F6\u00FE"},   // Latin-1
      {u"\u0178", u"\u00FF"},                                       // Y diaeresis
      {u"\u0141\u0104\u017D\u0150", u"\u0142\u0105\u017E\u0151"},   // Latin Extended-A
      {u"\u0391\u0392\u03A3\u038F", u"\u03B1\u03B2\u03C3\u03CE"},   // Greek
      {u"\u03A3", u"\u03C2"},                                       // final sigma
      {u"\u0416\u0401\u0407", u"\u0436\u0451\u0457"},               // Cyrillic
      {u"\uFF21\uFF3A", u"\uFF41\uFF5A"},                           // full-width Latin
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.a));
    EXPECT_EQ(compareNoCase(c.a, c.b), 0);
    EXPECT_EQ(compareNoCase(c.b, c.a), 0);
  }
}

TEST(CompareNoCaseTest, Orders) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
  };
  // The raw code of "a" (0x61) is above that of "B" (0x42), so the first pair comes out right only
  // if case is folded before ordering. A string that is a prefix of the other sorts first.
  const Case cases[] = {
      {u"a", u"B"}, {u"abc", u"ABD"}, {u"ab", u"abc"}, {u"", u"a"}, {u"file1", u"FILE2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.a) + " < " + show(c.b));
    EXPECT_EQ(compareNoCase(c.a, c.b), -1);
    EXPECT_EQ(compareNoCase(c.b, c.a), 1);
  }
}

TEST(CompareNoCaseTest, BoundedComparison) {
  EXPECT_EQ(compareNoCaseN(u"__VEK_setup.tmp", u"__vek_", 6), 0);
  EXPECT_EQ(compareNoCaseN(u"abcdef", u"ABCxyz", 3), 0);
  EXPECT_NE(compareNoCaseN(u"abcdef", u"ABCxyz", 4), 0);
  // A string shorter than n is compared whole, with its end.
  EXPECT_NE(compareNoCaseN(u"ab", u"abc", 3), 0);
  // Both strings end after two characters, so the comparison must stop at the terminator and not
  // run on to the count of 10.
  EXPECT_EQ(compareNoCaseN(u"ab", u"AB", 10), 0);
}

TEST(UpperCaseTest, SingleCharacters) {
  struct Case {
    char16_t c, upper;
  };
  // The division sign 0x00F7 lies among the lower-case Latin-1 letters but has no upper case. In
  // Latin Extended-A the capital may be the even code (0x0106) or the odd one (0x013D), so
  // clearing the low bit is not enough.
  const Case cases[] = {
      {u'a', u'A'},       {u'z', u'Z'},       {u'1', u'1'},       {u'A', u'A'},
      {0x00E9, 0x00C9},   {0x00F7, 0x00F7},   {0x0107, 0x0106},   {0x013E, 0x013D},
      {0x03C9, 0x03A9},   {0x044F, 0x042F},   {0x0451, 0x0401},   {0xFF47, 0xFF27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charUpper(c.c), c.upper) << std::hex << int(c.c);
    EXPECT_EQ(upperChar(c.c), c.upper) << std::hex << int(c.c);
  }
  EXPECT_EQ(upperChar(u'i'), u'I');
}

}  // namespace

}  // namespace vek
