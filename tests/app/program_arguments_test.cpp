/*
 * Checks how a command line text is split into arguments by running a table of texts with their
 * expected pieces through one parameterized test. A separate test covers an output array that is
 * too small.
 */
#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../base/show_wide.h"

namespace vek {

namespace {

struct ArgumentsCase {
  std::u16string text;
  std::vector<std::u16string> arguments;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsTest, SplitsAtBlanksOutsideQuotes) {
  // The splitter takes writable text, so each case works on its own copy; the pieces are read
  // after the call, while that copy is still alive.
  std::u16string text = GetParam().text;
  // Unquoted arguments need one character each and a blank between them, so "a b c" with 5
  // characters gives 5 / 2 + 1 = 3 slots.
  std::vector<char16_t*> pointers(text.size() / 2 + 1);
  const size_t count = splitProgramArguments(text.data(), pointers.data(), pointers.size());
  ASSERT_EQ(count, GetParam().arguments.size()) << show(GetParam().text);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(std::u16string(pointers[i]), GetParam().arguments[i]) << show(GetParam().text) << " #" << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgramArgumentsTest,
    ::testing::Values(ArgumentsCase{u"", {}}, ArgumentsCase{u" \t ", {}},
                      ArgumentsCase{u"-a", {u"-a"}},
                      ArgumentsCase{u"a b c", {u"a", u"b", u"c"}},
                      ArgumentsCase{u"  -x \t --long=1  ", {u"-x", u"--long=1"}},
                      ArgumentsCase{u"\"my file\" /S", {u"my file", u"/S"}},
                      ArgumentsCase{u"--dir=\"a b\"c d", {u"--dir=a bc", u"d"}},
                      ArgumentsCase{u"a \"\" b", {u"a", u"", u"b"}},
                      ArgumentsCase{u"\"\"", {u""}},
                      ArgumentsCase{u"x \"open to the end", {u"x", u"open to the end"}},
                      ArgumentsCase{u"\u4e2d\u6587 \"\u00e9 \u00e8\"", {u"\u4e2d\u6587", u"\u00e9 \u00e8"}}));

// With capacity 2, the return value is still 3, and the third slot keeps its null.
TEST(ProgramArguments, CountsArgumentsBeyondTheCapacityWithoutStoringThem) {
  std::u16string text = u"a b c";
  char16_t* pointers[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(splitProgramArguments(text.data(), pointers, 2), 3u);
  EXPECT_EQ(std::u16string(pointers[1]), u"b");
  EXPECT_EQ(pointers[2], nullptr);
}

}  // namespace

}  // namespace vek
