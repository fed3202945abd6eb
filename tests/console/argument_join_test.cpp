/*
 * Checks that joinArguments builds a command line which nextParameter takes apart into the same
 * arguments. One test makes that round trip, and the others fix the exact text, the handling of
 * empty arguments and the size limit.
 */
#include "console/argument_join.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/next_parameter.h"

namespace vek {

namespace {

// nextParameter returns the position to go on from, or null at the end, which stops the loop. The
// buffer is overwritten on each pass, so each parameter is copied into the result.
std::vector<std::u16string> split(const char16_t* commandLine) {
  std::vector<std::u16string> parameters;
  char16_t parameter[1024];
  const char16_t* position = commandLine;
  while ((position = nextParameter(position, parameter, 1024))) parameters.push_back(parameter);
  return parameters;
}

// Whatever the shell handed over must come back out of the splitter unchanged.
TEST(ArgumentJoin, SplitterGivesBackTheSameArguments) {
  // No case holds an empty argument, since joining drops those and the round trip could not give
  // them back.
  const std::vector<std::vector<const char16_t*>> cases = {
      {u"vek-sfx-con"},
      {u"vek-sfx-con", u"-s2", u"-dC:\\My Folder"},
      {u"/opt/x y/vek-sfx-con", u"-sp/a \"b\"", u"\"x y", u" \"\""},
      {u"p", u"\"", u"\"\"", u"a\tb", u"end\""},
  };
  for (const auto& arguments : cases) {
    char16_t line[4096];
    ASSERT_TRUE(joinArguments(arguments.data(), arguments.size(), line, 4096));
    std::vector<std::u16string> expected(arguments.begin(), arguments.end());
    EXPECT_EQ(split(line), expected);
  }
}

TEST(ArgumentJoin, QuotesOnlyWhatNeedsIt) {
  const char16_t* arguments[] = {u"prog", u"-s", u"a b", u"q\"q"};
  char16_t line[64];
  ASSERT_TRUE(joinArguments(arguments, 4, line, 64));
  // A space puts the argument in quotes, while a quote inside an argument is doubled without
  // quoting the whole.
  EXPECT_EQ(std::u16string(line), u"prog -s \"a b\" q\"\"q");
}

TEST(ArgumentJoin, DropsEmptyArguments) {
  const char16_t* arguments[] = {u"prog", u"", u"-s", u""};
  char16_t line[64];
  ASSERT_TRUE(joinArguments(arguments, 4, line, 64));
  // A dropped argument leaves no separator behind, neither between its neighbours nor at the end.
  EXPECT_EQ(std::u16string(line), u"prog -s");
}

TEST(ArgumentJoin, ReportsALineThatDoesNotFit) {
  const char16_t* arguments[] = {u"prog", u"-s2"};
  // "prog -s2" has 8 units and needs 9 with the terminator. Given 8, the call reports failure but
  // still leaves a terminated line, cut to "prog -s".
  char16_t line[9];
  EXPECT_FALSE(joinArguments(arguments, 2, line, 8));
  EXPECT_EQ(std::u16string(line), u"prog -s");
  EXPECT_TRUE(joinArguments(arguments, 2, line, 9));
}

}  // namespace

}  // namespace vek
