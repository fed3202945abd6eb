/*
 * Checks how nextParameter takes one parameter from a command line. It skips leading blanks,
 * strips quotes, turns a doubled quote into a literal one and returns the position where the
 * parameter ended, or null if only blanks were left. Passing that position back in walks the whole
 * line. The buffer size limits what is stored, not how far the line is parsed.
 */
#include "base/next_parameter.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

// Stands for a null return; a real offset into the line is never negative.
constexpr ptrdiff_t kAbsent = -1;

struct ParameterCase {
  const char16_t* line;
  const char16_t* parameter;  // expected buffer content
  ptrdiff_t end;              // expected returned position, as an offset into line
};

class NextParameterTest : public testing::TestWithParam<ParameterCase> {};

TEST_P(NextParameterTest, SplitsOneParameter) {
  const ParameterCase& c = GetParam();
  char16_t buffer[64];
  const char16_t* end = nextParameter(c.line, buffer, 64);
  EXPECT_EQ(std::u16string(buffer), c.parameter);
  if (c.end == kAbsent) {
    EXPECT_EQ(end, nullptr);
  } else {
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end - c.line, c.end);
  }
}

// The end offset counts source characters, quotes included. In "a b"c the quotes are at 0 and 4
// and protect the blank at 2, and c at 5 makes the end 6, although only four characters are
// stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextParameterTest,
    testing::Values(ParameterCase{u"abc", u"abc", 3},
                    ParameterCase{u"abc def", u"abc", 3},
                    ParameterCase{u" \t abc\tdef", u"abc", 6},
                    ParameterCase{u"\"a b\"c", u"a bc", 6},
                    ParameterCase{u"a\"\"b", u"a\"b", 4},
                    ParameterCase{u"\"\"", u"\"", 2},
                    ParameterCase{u"\"a\"\"b\" c", u"a\"b", 6},  // "" inside quotes
                    ParameterCase{u"\"\"\"a b\" c", u"\"a b", 7},  // "" then a quote
                    ParameterCase{u"\"a b", u"a b", 4},            // quote never closed
                    ParameterCase{u"\"\" x", u"\"", 2},
                    ParameterCase{u"  \"C:\\Program Files\\x\" -s", u"C:\\Program Files\\x", 22},
                    ParameterCase{u"", u"", kAbsent},
                    ParameterCase{u"  \t ", u"", kAbsent}));

TEST(NextParameterWalkTest, WalksAWholeCommandLine) {
  const char16_t* line = u"prog.exe -s2 \"-dC:\\My Files\" -p\"pa ss\"\"word\" ";
  const char16_t* expected[] = {u"prog.exe", u"-s2", u"-dC:\\My Files", u"-ppa ss\"word"};
  char16_t buffer[64];
  const char16_t* position = line;
  for (const char16_t* want : expected) {
    position = nextParameter(position, buffer, 64);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(std::u16string(buffer), want);
  }
  // Only the trailing blank is left, so the call returns null and empties the buffer instead of
  // leaving the fourth parameter in it.
  EXPECT_EQ(nextParameter(position, buffer, 64), nullptr);
  EXPECT_EQ(std::u16string(buffer), u"");
}

struct CutCase {
  size_t size;
  const char16_t* kept;
};

class NextParameterCutTest : public testing::TestWithParam<CutCase> {};

TEST_P(NextParameterCutTest, KeepsSizeMinusOneAndParsesToTheEnd) {
  const CutCase& c = GetParam();
  // The parameter is ab cdef: 7 characters taken from 9 in the line, so size 8 is the smallest
  // that keeps it whole with its terminator.
  const char16_t* line = u"\"ab cd\"ef gh";
  char16_t buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), char16_t(0xAAAA));
  const char16_t* end = nextParameter(line, buffer, c.size);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end - line, 9);
  if (c.size == 0) {
    // With size 0 there is no room even for a terminator.
    EXPECT_EQ(buffer[0], 0xAAAA);
  } else {
    EXPECT_EQ(std::u16string(buffer), c.kept);
  }
  for (size_t i = c.size; i < 16; i++) EXPECT_EQ(buffer[i], 0xAAAA) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, NextParameterCutTest,
                         testing::Values(CutCase{0, nullptr}, CutCase{1, u""}, CutCase{4, u"ab "},
                                         CutCase{7, u"ab cde"}, CutCase{8, u"ab cdef"},
                                         CutCase{16, u"ab cdef"}));

TEST(NextParameterTest, BufferMayBeAbsent) {
  const char16_t* line = u"  \"a b\"c d";
  const char16_t* end = nextParameter(line, nullptr, 100);
  ASSERT_NE(end, nullptr);
  // Two blanks and the six characters of "a b"c give 8; the size of 100 has no effect without a
  // buffer.
  EXPECT_EQ(end - line, 8);
  EXPECT_EQ(nextParameter(u"   ", nullptr, 0), nullptr);
}

}  // namespace

}  // namespace vek
