/*
 * Checks the question asked when a file to be written already exists. The sfx settings
 * overwriteAll and skipExisting answer it without any output or read; otherwise the prompt repeats
 * until a line parses or the input ends. Choosing rename reads a second line and writes it over
 * the caller's name buffer, cut to the given size, while an empty second line leads back to the
 * prompt. The fixture resets sfx and supplies the buffer, which ask passes on.
 */
#include "console/replace_question.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../base/show_wide.h"
#include "app/sfx_state.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

struct ReplaceQuestionTest : ::testing::Test {
  RunStateReset state;
  // A writable buffer with spare room, since a rename replaces the name in place.
  char16_t name[64] = u"docs\\old.txt";

  // A test may pass a size below the real 64 to see a name cut. The 5 is the archived size, and
  // the empty TimeStamp stands for an absent time.
  OverwriteAnswer ask(ScriptedTerminal& terminal, size_t size = 64) {
    return askReplaceQuestion(terminal, name, size, 5, TimeStamp());
  }
};

// A line counts if it is one of the prompt's bracketed letters or the complete word, with blanks
// and tabs around it ignored. A longer text that merely starts with a letter is refused, as nope
// and "y n" show, and so is l, because never is chosen with v.
TEST(ReplaceAnswer, LetterOrWordInAnyCase) {
  const struct {
    const char16_t* line;
    bool valid;
    OverwriteAnswer answer;
  } cases[] = {
      {u"y", true, AnswerYes},          {u"Yes", true, AnswerYes},   {u"  n", true, AnswerNo},
      {u"A", true, AnswerYesToAll},     {u"v", true, AnswerNoToAll}, {u"never", true, AnswerNoToAll},
      {u"R", true, AnswerRename},       {u"c", true, AnswerCancel},  {u"\tC", true, AnswerCancel},
      {u"", false, AnswerYes},          {u"x", false, AnswerYes},    {u"l", false, AnswerYes},
      {u"1", false, AnswerYes},         {u"nope", false, AnswerYes}, {u"y n", false, AnswerYes},
      {u" Rename ", true, AnswerRename}, {u"CANCEL", true, AnswerCancel}, {u"ALL", true, AnswerYesToAll},
  };
  for (const auto& c : cases) {
    OverwriteAnswer answer = AnswerYes;
    EXPECT_EQ(parseReplaceAnswer(c.line, &answer), c.valid) << show(c.line);
    // For a refused line the answer has no meaning; AnswerYes in those rows only fills the field.
    if (c.valid) {
      EXPECT_EQ(answer, c.answer) << show(c.line);
    }
  }
}

TEST_F(ReplaceQuestionTest, ScriptSettingsAnswerWithoutAsking) {
  sfx.overwriteAll = true;
  ScriptedTerminal replaceAll({u"n"});
  EXPECT_EQ(ask(replaceAll), AnswerYes);
  EXPECT_EQ(replaceAll.reads, 0);
  EXPECT_TRUE(replaceAll.output.empty());

  // Switched off first, so that skipExisting alone decides the second half.
  sfx.overwriteAll = false;
  sfx.skipExisting = true;
  ScriptedTerminal skip({u"y"});
  EXPECT_EQ(ask(skip), AnswerNo);
  EXPECT_EQ(skip.reads, 0);
}

TEST_F(ReplaceQuestionTest, EachAnswerIsReturned) {
  const std::pair<const char16_t*, OverwriteAnswer> cases[] = {
      {u"y", AnswerYes}, {u"n", AnswerNo}, {u"a", AnswerYesToAll},
      {u"v", AnswerNoToAll}, {u"c", AnswerCancel},
  };
  for (const auto& [line, expected] : cases) {
    ScriptedTerminal terminal({line});
    EXPECT_EQ(ask(terminal), expected) << show(line);
    EXPECT_NE(terminal.output.find(u"[Y]es, [N]o, [A]ll, ne[V]er, [R]ename, [C]ancel"), std::u16string::npos);
    EXPECT_FALSE(terminal.lastReadHidden);
  }
}

TEST_F(ReplaceQuestionTest, InvalidAnswersAskAgain) {
  ScriptedTerminal terminal({u"", u"maybe", u"n"});
  EXPECT_EQ(ask(terminal), AnswerNo);
  EXPECT_EQ(terminal.reads, 3);
  // The empty line, maybe and n each take one prompt, which makes three.
  EXPECT_EQ(countOf(terminal.output, u"[C]ancel? "), 3u);
  // The name is shown once, not with every repetition.
  EXPECT_EQ(countOf(terminal.output, u"old.txt"), 1u);
}

// Nobody can answer a closed input: the question must not spin or hang.
TEST_F(ReplaceQuestionTest, EndOfInputCancels) {
  ScriptedTerminal closed;
  EXPECT_EQ(ask(closed), AnswerCancel);
  ScriptedTerminal afterNonsense({u"?", u"what"});
  EXPECT_EQ(ask(afterNonsense), AnswerCancel);
  // Two lines that do not parse, then the read that finds the end of input.
  EXPECT_EQ(afterNonsense.reads, 3);
}

TEST_F(ReplaceQuestionTest, RenameReadsTheNewName) {
  ScriptedTerminal terminal({u"r", u"new.txt", u"y"});
  EXPECT_EQ(ask(terminal), AnswerRename);
  // The typed name replaces the whole buffer, so the docs folder of the old name is not carried
  // over.
  EXPECT_EQ(std::u16string(name), u"new.txt");
  // The y stays unread: a rename returns at once, without another question about the new name.
  EXPECT_EQ(terminal.answersLeft(), 1u);
}

TEST_F(ReplaceQuestionTest, RenameToAPathKeepsItWhole) {
  ScriptedTerminal terminal({u"R", u"other/place/new.txt"});
  EXPECT_EQ(ask(terminal), AnswerRename);
  EXPECT_EQ(std::u16string(name), u"other/place/new.txt");
}

TEST_F(ReplaceQuestionTest, AnEmptyNameGoesBackToTheQuestion) {
  ScriptedTerminal terminal({u"r", u"", u"n"});
  EXPECT_EQ(ask(terminal), AnswerNo);
  // The empty line must leave the old name untouched, because the question goes on about that same
  // file.
  EXPECT_EQ(std::u16string(name), u"docs\\old.txt");
  EXPECT_EQ(countOf(terminal.output, u"[C]ancel? "), 2u);
}

TEST_F(ReplaceQuestionTest, InputEndingDuringRenameCancels) {
  ScriptedTerminal terminal({u"r"});
  EXPECT_EQ(ask(terminal), AnswerCancel);
  EXPECT_EQ(std::u16string(name), u"docs\\old.txt");
}

TEST_F(ReplaceQuestionTest, NewNameIsCutToTheBuffer) {
  ScriptedTerminal terminal({u"r", u"a-rather-long-name.txt"});
  // Size 8 holds seven characters and the null, so the name ends as a-rathe.
  EXPECT_EQ(ask(terminal, 8), AnswerRename);
  EXPECT_EQ(std::u16string(name), u"a-rathe");
}

// The question shows the existing file's size as the dialog does; a name
// from an archive cannot send control sequences to the terminal.
TEST_F(ReplaceQuestionTest, ShowsTheExistingFile) {
  namespace fs = std::filesystem;
  // The clock count in the name keeps separate runs from using the same file.
  const fs::path file =
      fs::temp_directory_path() /
      ("vek-replace-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  // The unnamed stream closes at the end of this statement, so the file has its full size before
  // the question looks at it.
  std::ofstream(file, std::ios::binary) << std::string(1234567, 'x');
  std::u16string path = file.u16string();
  ScriptedTerminal terminal({u"n"});
  // The added 1 counts the null that the string keeps after its last character.
  EXPECT_EQ(askReplaceQuestion(terminal, path.data(), path.size() + 1, 42, TimeStamp()), AnswerNo);
  fs::remove(file);
  EXPECT_NE(terminal.output.find(u"existing: 1,234,567 字节"), std::u16string::npos) << show(terminal.output);
  EXPECT_NE(terminal.output.find(u"archived: 42 字节"), std::u16string::npos) << show(terminal.output);

  char16_t hostile[] = u"evil\x1b]0;title\x07.txt";
  ScriptedTerminal shown({u"n"});
  // sizeof gives bytes, and half of that is the number of char16_t units with the null.
  askReplaceQuestion(shown, hostile, sizeof hostile / 2, 1, TimeStamp());
  EXPECT_EQ(shown.output.find(u'\x1b'), std::u16string::npos);
  // The escape and bell characters each become a question mark, and the rest of the name stays
  // readable.
  EXPECT_NE(shown.output.find(u"evil?]0;title?.txt"), std::u16string::npos);
}

}  // namespace

}  // namespace vek
