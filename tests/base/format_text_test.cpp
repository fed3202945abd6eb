/*
 * Checks a printf-style formatter for UTF-16 text. Most tests fill tables through the local helper
 * format, which wraps formatTextV; the tests for small buffers call formatText with buffers of
 * their own. The result is cut to one less than the size and terminated, and the return value is
 * the number of characters written without the terminator. Conversions the formatter does not know
 * are copied as they stand.
 */
#include "base/format_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace vek {

namespace {

// Every call also checks that the returned count matches the text. The arguments pass through
// "..." unchecked, so each must have the exact type its conversion reads; the casts in the tables
// see to that.
std::u16string format(const char16_t* pattern, ...) {
  char16_t buffer[256];
  va_list args;
  va_start(args, pattern);
  size_t written = formatTextV(buffer, 256, pattern, args);
  va_end(args);
  std::u16string result(buffer);
  EXPECT_EQ(written, result.size()) << "for the format " << testing::PrintToString(pattern);
  return result;
}

struct FormatCase {
  std::u16string actual;
  const char16_t* expected;
};

// The row number, counted from 0 in each table, identifies a failing case, since the pattern is no
// longer known here.
void expectAll(std::initializer_list<FormatCase> cases) {
  size_t row = 0;
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << "row " << row;
    row++;
  }
}

TEST(FormatTextTest, Text) {
  // A bare nullptr would pass through "..." as a void pointer, so the null gets the proper string
  // type first.
  const char16_t* absent = nullptr;
  // Precision cuts the text before width pads it: "%5.2s" turns "abcd" into "ab" and puts three
  // spaces in front. A negative width given through "*" means left alignment, so -4 gives "ab" and
  // two spaces.
  expectAll({
      {format(u"plain"), u"plain"},
      {format(u""), u""},
      {format(u"[%s]", u"abc"), u"[abc]"},
      {format(u"[%ls]", u"abc"), u"[abc]"},
      {format(u"[%s]", absent), u"[(null)]"},
      {format(u"[%5s]", u"ab"), u"[   ab]"},
      {format(u"[%-5s]", u"ab"), u"[ab   ]"},
      {format(u"[%.2s]", u"abcd"), u"[ab]"},
      {format(u"[%.0s]", u"abcd"), u"[]"},
      {format(u"[%5.2s]", u"abcd"), u"[   ab]"},
      {format(u"[%.*s]", 3, u"abcdef"), u"[abc]"},
      {format(u"[%*s]", 4, u"ab"), u"[  ab]"},
      {format(u"[%*s]", -4, u"ab"), u"[ab  ]"},
      {format(u"[%2s]", u"abcd"), u"[abcd]"},  // width never cuts
      {format(u"[%s]", u"\xD83D\xDE00\x4E2D"), u"[\xD83D\xDE00\x4E2D]"},
      {format(u"%c%c%c", int(u'x'), int(u'\x4E2D'), int(u'y')), u"x\x4E2Dy"},
      {format(u"[%3c]", int(u'x')), u"[  x]"},
      {format(u"[%-3c]", int(u'x')), u"[x  ]"},
      {format(u"100%%"), u"100%"},
      {format(u"%s: %s", u"a", u"b"), u"a: b"},
  });
}

TEST(FormatTextTest, Integers) {
  // Zero padding goes between sign and digits: "%05d" of -42 is the minus, two zeros and 42.
  // Precision sets the least number of digits, and a precision of 0 prints the value 0 as nothing.
  // The "l" forms read 32 bits, as long does on Windows, hence the fixed-width arguments.
  expectAll({
      {format(u"%d", 0), u"0"},
      {format(u"%d", 42), u"42"},
      {format(u"%i", -42), u"-42"},
      {format(u"%d", INT_MAX), u"2147483647"},
      {format(u"%d", INT_MIN), u"-2147483648"},
      {format(u"%u", 4294967295u), u"4294967295"},
      {format(u"%x", 0xBEEFu), u"beef"},
      {format(u"%X", 0xBEEFu), u"BEEF"},
      {format(u"%08x", 0x1234ABu), u"001234ab"},
      {format(u"%5d|%-5d|", 42, 42), u"   42|42   |"},
      {format(u"%05d", -42), u"-0042"},
      {format(u"%-05d|", -42), u"-42  |"},  // '-' wins over '0'
      {format(u"%02d", 123), u"123"},
      {format(u"%.3d", 7), u"007"},
      {format(u"%06.3d", 7), u"   007"},  // precision turns '0' off
      {format(u"%.0d", 0), u""},
      {format(u"%0*d", 4, 7), u"0007"},
      {format(u"%ld %lu %lx", int32_t{-5}, uint32_t{4000000000u}, uint32_t{0xFFFFFFFFu}),
       u"-5 4000000000 ffffffff"},
  });
}

TEST(FormatTextTest, SixtyFourBitIntegers) {
  // "ll" and "I64" both read 64 bits. INT64_MIN takes 20 characters with its sign, so a width of
  // 22 adds two spaces.
  expectAll({
      {format(u"%lld", static_cast<long long>(INT64_MAX)), u"9223372036854775807"},
      {format(u"%lld", static_cast<long long>(INT64_MIN)), u"-9223372036854775808"},
      {format(u"%I64d", INT64_MIN), u"-9223372036854775808"},
      {format(u"%I64d", int64_t{-1}), u"-1"},
      {format(u"%I64u", UINT64_MAX), u"18446744073709551615"},
      {format(u"%llu", static_cast<unsigned long long>(UINT64_MAX)), u"18446744073709551615"},
      {format(u"%llx", 0x123456789ABCDEFULL), u"123456789abcdef"},
      {format(u"%I64X", uint64_t{0xFEDCBA9876543210ULL}), u"FEDCBA9876543210"},
      {format(u"%016I64x", uint64_t{0xABCULL}), u"0000000000000abc"},
      {format(u"%22lld|", static_cast<long long>(INT64_MIN)), u"  -9223372036854775808|"},
      // A 64-bit argument between 32-bit ones keeps the later ones in place.
      {format(u"%d %I64d %d", 1, int64_t{1} << 40, 3), u"1 1099511627776 3"},
  });
}

TEST(FormatTextTest, UnknownConversionsAreCopiedLiterally) {
  // Flags, width and precision of an unknown conversion are copied along with it, and so is a
  // specification broken off by the end of the pattern.
  expectAll({
      {format(u"%q"), u"%q"},
      {format(u"a%5.2f b"), u"a%5.2f b"},
      {format(u"%lls|%d", 5), u"%lls|5"},  // no argument is consumed
      {format(u"%I32d"), u"%I32d"},
      {format(u"end%"), u"end%"},
      {format(u"end%-0"), u"end%-0"},
      {format(u"%hs"), u"%hs"},
  });
}

TEST(FormatTextTest, UsedFormats) {
  // The last row gives the same text that the GrowArray tests expect for a maximum of 10.
  expectAll({
      {format(u"%4d-%02d-%02d-%02d-%02d-%02d-%03d", 2024, 3, 7, 9, 5, 0, 42),
       u"2024-03-07-09-05-00-042"},
      {format(u"%08x", 0xC0FFEEu), u"00c0ffee"},
      {format(u"\nWaitForMultipleObjects error %d, GetLastError %d", -1, 6),
       u"\nWaitForMultipleObjects error -1, GetLastError 6"},
      {format(u"Maximum allowed array size (%u) is exceeded", 10u),
       u"Maximum allowed array size (10) is exceeded"},
  });
}

// A filler that the formatted text does not contain, so a write beyond the given size can be seen.
constexpr char16_t kUnwritten = 0xAAAA;
constexpr size_t kBufferSize = 32;

struct BoundCase {
  size_t size;
  const char16_t* expected;
};

class FormatTextBoundTest : public testing::TestWithParam<BoundCase> {};

// The format gives "ab  12345|x" (11 characters).
TEST_P(FormatTextBoundTest, CutsAtSizeMinusOneAndTerminates) {
  const BoundCase& c = GetParam();
  char16_t buffer[kBufferSize];
  std::fill(std::begin(buffer), std::end(buffer), kUnwritten);
  size_t written = formatText(buffer, c.size, u"%s%7d|%c", u"ab", 12345, int(u'x'));
  EXPECT_EQ(std::u16string(buffer), c.expected);
  EXPECT_EQ(written, std::u16string(c.expected).size());
  // The terminator lies within the size, so everything from index size onwards must still hold the
  // filler.
  for (size_t i = c.size; i < kBufferSize; i++) EXPECT_EQ(buffer[i], kUnwritten) << i;
}

// Size 4 keeps "ab" and one of the two padding spaces. Size 11 loses the final "x" to the
// terminator, and size 12 is the first that holds all 11 characters.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTextBoundTest,
                         testing::Values(BoundCase{1, u""}, BoundCase{2, u"a"},
                                         BoundCase{4, u"ab "},       // inside the padding
                                         BoundCase{8, u"ab  123"},   // inside the number
                                         BoundCase{11, u"ab  12345|"},
                                         BoundCase{12, u"ab  12345|x"},  // exact fit
                                         BoundCase{32, u"ab  12345|x"}));

TEST(FormatTextTest, SizeZeroWritesNothing) {
  // With size 0 there is no room even for a terminator, so the buffer is not touched and may be
  // null.
  EXPECT_EQ(formatText(nullptr, 0, u"%d %s", 12, u"abc"), 0u);
  char16_t buffer[2] = {kUnwritten, kUnwritten};
  EXPECT_EQ(formatText(buffer, 0, u"%d", 12), 0u);
  EXPECT_EQ(buffer[0], kUnwritten);
}

TEST(FormatTextTest, HugeWidthIsCutToTheBuffer) {
  char16_t buffer[8];
  // The width does not fit an int. The padding alone fills all seven places, and the digit falls
  // beyond the cut.
  EXPECT_EQ(formatText(buffer, 8, u"%999999999999d", 1), 7u);
  EXPECT_EQ(std::u16string(buffer), u"       ");
  // INT_MIN asks for left alignment, but its positive counterpart does not fit an int. The digit
  // comes first and six spaces fill the rest.
  EXPECT_EQ(formatText(buffer, 8, u"%*d", INT_MIN, 1), 7u);
  EXPECT_EQ(std::u16string(buffer), u"1      ");
}

}  // namespace

}  // namespace vek
