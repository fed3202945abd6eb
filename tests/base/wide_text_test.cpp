/*
 * Checks the bounded copy and append for char16_t text, where the size counts the terminator too.
 * Both parameterized tests fill a buffer with a marker value, run the call, then compare the text
 * and look for markers that were overwritten beyond the permitted size.
 */
#include "base/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

// None of the test texts contains this unit, so any other value in the untouched part of the
// buffer reveals a stray write.
constexpr char16_t kUnwritten = 0xAAAA;
constexpr size_t kBufferSize = 16;

struct CopyCase {
  const char16_t* source;
  size_t size;
  const char16_t* expected;
};

class CopyBoundedTest : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyBoundedTest, CopiesAtMostSizeMinusOneAndTerminates) {
  const CopyCase& c = GetParam();
  char16_t buffer[kBufferSize];
  std::fill(std::begin(buffer), std::end(buffer), kUnwritten);
  copyBounded(buffer, c.source, c.size);
  // With size 0 not even a terminator may be written. The return is needed because the buffer then
  // holds no terminated text and the expected pointer is null.
  if (c.size == 0) {
    EXPECT_EQ(buffer[0], kUnwritten);
    return;
  }
  EXPECT_EQ(std::u16string(buffer), c.expected);
  for (size_t i = c.size; i < kBufferSize; i++) EXPECT_EQ(buffer[i], kUnwritten) << i;
}

// With size 3, "abc" becomes a, b and the terminator, and the units from index 3 on must keep the
// marker.
INSTANTIATE_TEST_SUITE_P(Cases, CopyBoundedTest,
                         testing::Values(CopyCase{u"abc", 10, u"abc"},
                                         CopyCase{u"abc", 4, u"abc"},  // exact fit
                                         CopyCase{u"abc", 3, u"ab"},
                                         CopyCase{u"abc", 1, u""},
                                         CopyCase{u"abc", 0, nullptr},
                                         CopyCase{u"", 5, u""},
                                         CopyCase{nullptr, 5, u""}));

struct AppendCase {
  const char16_t* initial;
  const char16_t* source;
  size_t size;
  const char16_t* expected;
};

class AppendBoundedTest : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendBoundedTest, AppendsAtMostTheRoomLeft) {
  const AppendCase& c = GetParam();
  char16_t buffer[kBufferSize];
  std::fill(std::begin(buffer), std::end(buffer), kUnwritten);
  // The initial text gets the whole buffer, so it is complete even in cases where the append size
  // is smaller than that text.
  copyBounded(buffer, c.initial, kBufferSize);
  appendBounded(buffer, c.source, c.size);
  EXPECT_EQ(std::u16string(buffer), c.expected);
  const size_t used = std::u16string(c.initial).size() + 1;
  // The initial text can reach past the append size: "ab" with its terminator fills three units,
  // so with size 2 the check must begin at index 3 and not at 2.
  for (size_t i = std::max(c.size, used); i < kBufferSize; i++) {
    EXPECT_EQ(buffer[i], kUnwritten) << i;
  }
}

// With size 4, "ab" leaves room for one more unit before the terminator, giving "abc". With size 2
// no terminator lies within the bound and the text stays as it was.
INSTANTIATE_TEST_SUITE_P(Cases, AppendBoundedTest,
                         testing::Values(AppendCase{u"ab", u"cd", 10, u"abcd"},
                                         AppendCase{u"ab", u"cd", 5, u"abcd"},  // exact fit
                                         AppendCase{u"ab", u"cd", 4, u"abc"},
                                         AppendCase{u"ab", u"cd", 3, u"ab"},  // full already
                                         AppendCase{u"ab", u"cd", 2, u"ab"},  // no terminator in size
                                         AppendCase{u"ab", u"cd", 0, u"ab"},
                                         AppendCase{u"", u"xyz", 3, u"xy"},
                                         AppendCase{u"ab", nullptr, 10, u"ab"}));

TEST(WideLengthTest, CountsUpToTheTerminator) {
  EXPECT_EQ(wideLength(u""), 0u);
  EXPECT_EQ(wideLength(u"abc"), 3u);
  EXPECT_EQ(wideLength(u"\xD83D\xDE00"), 2u);  // a surrogate pair is two units
  EXPECT_EQ(wideLength(nullptr), 0u);
}

TEST(CopyBoundedTest, NullDestinationWithSizeZeroIsAllowed) {
  // A size of 0 means the destination may be neither written nor searched for its end, so a null
  // pointer is acceptable.
  copyBounded(nullptr, u"abc", 0);
  appendBounded(nullptr, u"abc", 0);
}

}  // namespace

}  // namespace vek
