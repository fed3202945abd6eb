/*
 * Tests exclusion on two levels: patternMatches compares one pattern with one text, and isExcluded
 * applies a list of patterns to a stored name.
 */
#include "exclude_pattern.h"

#include <gtest/gtest.h>

namespace vek::pack {

namespace {

TEST(ExcludePattern, StarsAndQuestionMarksStayWithinOneComponent) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // The pattern has to cover the whole text, which is why `*.log` fails on `a.log.txt`. Case
  // counts, and `?` takes one UTF-8 character, not one byte.
  const Case cases[] = {
      {"*.log", "a.log", true},
      {"*.log", "a.log.txt", false},
      {"*", "", true},
      {"*", "a/b", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*a*", "banana", true},
      {"?at", "cat", true},
      {"?at", "at", false},
      {"?", "\xC3\xBC", true},  // one character of two bytes
      {"??", "\xC3\xBC", false},
      {"src/*.c", "src/main.c", true},
      {"src/*.c", "src/sub/main.c", false},
      {"*/*.c", "src/main.c", true},
      {"s?c/x", "s/c/x", false},
      {"Makefile", "makefile", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(patternMatches(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
  }
}

TEST(ExcludePattern, PatternsWithoutSlashTestTheLastComponent) {
  const std::vector<std::string> patterns = {"*.tmp", "build/out"};
  EXPECT_TRUE(isExcluded(patterns, "x.tmp"));
  EXPECT_TRUE(isExcluded(patterns, "deep/er/x.tmp"));
  EXPECT_TRUE(isExcluded(patterns, "build/out"));
  EXPECT_FALSE(isExcluded(patterns, "src/build/out"));
  // The last component is `file`, so the name itself is not excluded. Leaving out a folder's
  // contents is up to the code that walks the tree.
  EXPECT_FALSE(isExcluded(patterns, "x.tmp/file"));
}

}  // namespace

}  // namespace vek::pack
