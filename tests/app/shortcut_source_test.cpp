/*
 * Checks how a shortcut source text is divided into a target and its arguments. Because names may
 * hold blanks, the splitter asks a callback which left parts exist; here a fixed list takes the
 * place of the disk.
 */
#include "app/shortcut_source.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

// The names that exist in the destination of these cases.
bool inDestination(const char16_t* name) {
  const std::u16string text = name;
  return text == u"app.exe" || text == u"My App" || text == u"My App\\run.exe" || text == u"tools";
}

struct SourceCase {
  const char16_t* source;
  const char16_t* target;
  const char16_t* arguments;
};

class ShortcutSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ShortcutSourceTest, SplitsTargetFromArguments) {
  ShortcutSource split;
  splitShortcutSource(GetParam().source, inDestination, split);
  EXPECT_EQ(std::u16string(split.target), GetParam().target);
  EXPECT_EQ(std::u16string(split.arguments), GetParam().arguments);
}

// A cut at blanks drops the blanks before the arguments, but a cut at a slash keeps the slash:
// tools/x.exe becomes tools and /x.exe. If no left part exists, the whole text is the target.
INSTANTIATE_TEST_SUITE_P(
    Sources, ShortcutSourceTest,
    ::testing::Values(SourceCase{u"app.exe", u"app.exe", u""},
                      SourceCase{u"app.exe -x", u"app.exe", u"-x"},
                      SourceCase{u"app.exe   -x  -y", u"app.exe", u"-x  -y"},
                      SourceCase{u"app.exe/q", u"app.exe", u"/q"},
                      // The last cut whose left part exists wins.
                      SourceCase{u"My App\\run.exe -v", u"My App\\run.exe", u"-v"},
                      SourceCase{u"tools/x.exe", u"tools", u"/x.exe"},
                      SourceCase{u"missing.exe -x", u"missing.exe -x", u""},
                      // Quoted: the arguments after the quote keep their blank.
                      SourceCase{u"\"My App\\run.exe\" -v", u"My App\\run.exe", u" -v"},
                      SourceCase{u"\"unclosed -v", u"unclosed -v", u""}));

}  // namespace

}  // namespace vek
