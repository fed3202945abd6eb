/*
 * Reads whole texts through readScriptLine and compares the resulting lines with expected lists.
 * Each call returns the cursor for the next one, and null ends the loop in readAll. Passing a
 * value buffer turns on both the division at the first = and the expansion of variables in the
 * value; without one the line comes back whole, as block text needs.
 */
#include "script/script_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../base/show_wide.h"
#include "test_environment.h"

namespace vek {

namespace {

// Buffer size in characters with the terminator, so a line holds at most 4095.
constexpr size_t kLimit = 4096;

struct Line {
  std::u16string name;
  std::u16string value;
  bool hasEquals;
  bool cut;
  // Compares the two flags as well, so a wrong cut or hasEquals fails a case even if the texts
  // agree.
  bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
  *out << show(line.name) << " = " << show(line.value) << (line.hasEquals ? " [=]" : "")
       << (line.cut ? " [cut]" : "");
}

// Every line of `text` until readScriptLine yields none.
std::vector<Line> readAll(const std::u16string& text, bool withValue) {
  std::vector<Line> lines;
  char16_t name[kLimit];
  char16_t value[kLimit];
  ScriptLineInfo info;
  const char16_t* cursor = text.c_str();
  while ((cursor = readScriptLine(cursor, name, withValue ? value : nullptr, kLimit, info))) {
    // The texts are copied because the next call reuses the buffers. Without a value buffer the
    // local array is never filled, so an empty string takes its place.
    lines.push_back({name, withValue ? value : u"", info.hasEquals, info.cut});
    if (lines.size() > 100) break;  // a cursor that stops advancing
  }
  return lines;
}

struct LineCase {
  const char* what;
  std::u16string text;
  bool withValue;
  std::vector<Line> expected;
};

class ScriptLineTest : public ::testing::TestWithParam<LineCase> {
 protected:
  static void SetUpTestSuite() {
    setTestVariable(u"VEKTEST_WHO", u"World");
    // Cleared in case the surrounding environment defines it.
    setTestVariable(u"VEKTEST_UNSET", nullptr);
  }
};

TEST_P(ScriptLineTest, ReadsTheLines) {
  const LineCase& c = GetParam();
  EXPECT_EQ(readAll(c.text, c.withValue), c.expected) << c.what;
}

const std::u16string k4095(4095, u'a');

// A CR takes the next character with it, whatever that is: "a\rXb\rc" gives a and b and loses X
// and c. In the last row "T=" and 4095 letters make 4097 characters, so the cut falls after 4093
// letters and the remaining "aa" becomes a line without =.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ScriptLineTest,
    ::testing::Values(
        LineCase{"empty text", u"", true, {}},
        LineCase{"LF", u"a\nb", false, {{u"a", u"", false, false}, {u"b", u"", false, false}}},
        LineCase{"CR LF", u"a\r\nb\r\n", false, {{u"a", u"", false, false}, {u"b", u"", false, false}}},
        LineCase{"CR skips any next character", u"a\rXb\rc", false,
                 {{u"a", u"", false, false}, {u"b", u"", false, false}}},
        LineCase{"CR at the very end", u"a\r", false, {{u"a", u"", false, false}}},
        LineCase{"lone CR", u"\r", false, {{u"", u"", false, false}}},
        LineCase{"LF at the end adds no line", u"a\n", false, {{u"a", u"", false, false}}},
        LineCase{"empty lines are lines", u"\n\r\nx", false,
                 {{u"", u"", false, false}, {u"", u"", false, false}, {u"x", u"", false, false}}},
        LineCase{"4095 characters fit without a cut", k4095 + u"\nb", false,
                 {{k4095, u"", false, false}, {u"b", u"", false, false}}},
        LineCase{"a longer line is cut and continued", k4095 + u"bc\nd", false,
                 {{k4095, u"", false, true}, {u"bc", u"", false, false}, {u"d", u"", false, false}}},
        LineCase{"the = counts toward the cut", u"T=" + k4095, true,
                 {{u"T", std::u16string(4093, u'a'), true, true}, {u"aa", u"", false, false}}}));

// "Silent=" and "Silent" both give an empty value; only hasEquals tells them apart. Without a
// value buffer it stays false even if the text contains =.
INSTANTIATE_TEST_SUITE_P(
    Equals, ScriptLineTest,
    ::testing::Values(
        LineCase{"first = divides", u"Name=va=lue", true, {{u"Name", u"va=lue", true, false}}},
        LineCase{"without a value buffer = is text", u"Name=va=lue", false,
                 {{u"Name=va=lue", u"", false, false}}},
        LineCase{"empty name", u"=x", true, {{u"", u"x", true, false}}},
        LineCase{"empty value", u"Silent=", true, {{u"Silent", u"", true, false}}},
        LineCase{"no =", u"Silent", true, {{u"Silent", u"", false, false}}},
        LineCase{"nothing trimmed", u" Path = C:\\x \t", true,
                 {{u" Path ", u" C:\\x \t", true, false}}}));

// A percent sign that belongs to no known name is kept as written. In the third row the same text
// stays as a name but becomes World as a value.
INSTANTIATE_TEST_SUITE_P(
    Expansion, ScriptLineTest,
    ::testing::Values(
        LineCase{"known name", u"Text=Hello %VEKTEST_WHO%!", true,
                 {{u"Text", u"Hello World!", true, false}}},
        LineCase{"unknown name stays", u"Text=%VEKTEST_UNSET% 50% %VEKTEST_WHO", true,
                 {{u"Text", u"%VEKTEST_UNSET% 50% %VEKTEST_WHO", true, false}}},
        LineCase{"the name is not expanded", u"%VEKTEST_WHO%=%VEKTEST_WHO%", true,
                 {{u"%VEKTEST_WHO%", u"World", true, false}}},
        LineCase{"block lines are not expanded", u"Hello %VEKTEST_WHO%", false,
                 {{u"Hello %VEKTEST_WHO%", u"", false, false}}}));

// One copy of 3000 characters fits; two make 6000, and then the value is left unexpanded as a
// whole rather than shortened. The cut flag stays false, as it concerns the line as read.
TEST(ScriptLineExpansion, AResultBeyond4096CharactersKeepsTheValueAsWritten) {
  const std::u16string big(3000, u'b');
  setTestVariable(u"VEKTEST_BIG", big.c_str());
  EXPECT_EQ(readAll(u"Text=%VEKTEST_BIG%", true),
            (std::vector<Line>{{u"Text", big, true, false}}));
  EXPECT_EQ(readAll(u"Text=%VEKTEST_BIG%%VEKTEST_BIG%", true),
            (std::vector<Line>{{u"Text", u"%VEKTEST_BIG%%VEKTEST_BIG%", true, false}}));
  setTestVariable(u"VEKTEST_BIG", nullptr);
}

}  // namespace

}  // namespace vek
