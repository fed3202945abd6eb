/*
 * Checks how a question and an optional title are read from one script value. Each test splits the
 * value into fields and then gives both the raw value and the fields to readTempModeQuestion, so
 * splitFields must run first.
 */
#include "script/temp_mode_question.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../base/show_wide.h"

namespace vek {

namespace {

struct QuestionCase {
  std::u16string value;
  std::u16string question;
  std::u16string title;
};

class TempModeQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(TempModeQuestionTest, ReadsQuestionAndTitle) {
  const QuestionCase& c = GetParam();
  auto fields = std::make_unique<ScriptFields>();
  splitFields(c.value.c_str(), *fields);
  auto out = std::make_unique<TempModeQuestion>();
  ASSERT_TRUE(readTempModeQuestion(c.value.c_str(), *fields, *out));
  EXPECT_EQ(std::u16string(out->question), c.question) << show(c.value);
  EXPECT_EQ(std::u16string(out->title), c.title) << show(c.value);
}

// A comma outside quotes wins over "@": "a@b,c" gives "a@b" and "c". Without a comma the first "@"
// splits, so "Q@T@U" has the title "T@U", but an "@" with nothing after it stays in the question.
// Backslash n becomes a line end and a doubled backslash a single one, while backslash t stays as
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TempModeQuestionTest,
    ::testing::Values(QuestionCase{u"Install now?@Setup", u"Install now?", u"Setup"},
                      QuestionCase{u"Install now?,Setup", u"Install now?", u"Setup"},
                      QuestionCase{u"Go on?", u"Go on?", u""},
                      QuestionCase{u"Go on?@", u"Go on?@", u""},
                      QuestionCase{u"a@b,c", u"a@b", u"c"},
                      QuestionCase{u"Q@T@U", u"Q", u"T@U"},
                      QuestionCase{u"Line one\\nLine two\\\\x\\t@T", u"Line one\nLine two\\x\\t", u"T"},
                      QuestionCase{u"\"Yes, go\",Title", u"Yes, go", u"Title"}));

TEST(TempModeQuestion, AnEmptyValueAsksNothing) {
  auto fields = std::make_unique<ScriptFields>();
  splitFields(u"", *fields);
  auto out = std::make_unique<TempModeQuestion>();
  EXPECT_FALSE(readTempModeQuestion(u"", *fields, *out));
}

TEST(TempModeQuestion, TheQuestionIsCutToThePathSize) {
  const std::u16string value(3000, u'q');
  auto fields = std::make_unique<ScriptFields>();
  splitFields(value.c_str(), *fields);
  auto out = std::make_unique<TempModeQuestion>();
  // A long question is cut, not refused: the call still succeeds, and one place is kept for the
  // closing zero.
  ASSERT_TRUE(readTempModeQuestion(value.c_str(), *fields, *out));
  EXPECT_EQ(std::u16string(out->question), std::u16string(kPathSize - 1, u'q'));
}

}  // namespace

}  // namespace vek
