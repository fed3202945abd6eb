/*
 * Checks what ConsoleInterface writes to a scripted terminal for messages, archive and entry
 * lines, progress and questions. Output takes two forms: plain lines when there is no real
 * terminal, and otherwise one progress line rewritten in place, which has to be wiped before
 * anything else is printed. The recorded output is cleared between steps so that each comparison
 * sees just the latest writes. Cancelling goes through the global `sfx`, which the fixture resets.
 */
#include "console/console_interface.h"

#include <gtest/gtest.h>

#include <string>

#include "../base/show_wide.h"
#include "app/sfx_state.h"
#include "console/display.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

// Backslashes in names are shown as this character, so expected texts are put together with it and
// not written out in full.
const std::u16string kSeparator(1, kDisplaySeparator);

struct ConsoleInterfaceTest : ::testing::Test {
  RunStateReset state;
};

TEST_F(ConsoleInterfaceTest, MessagesAreCountedErrorLines) {
  ScriptedTerminal terminal;
  ConsoleInterface ui(terminal);
  ui.outputMessage(u"无法创建 a\\b.txt");
  ui.outputMessage(u"");
  ui.countMessage();
  // The empty message prints nothing, not even an empty line.
  EXPECT_EQ(terminal.output, u"<error>无法创建 a" + kSeparator + u"b.txt</error>\n");
  EXPECT_EQ(sfx.messageCount, 2);

  // After a cancel only the count goes on.
  sfx.cancelRequested = true;
  ui.outputMessage(u"late");
  ui.countMessage();
  EXPECT_EQ(terminal.output.find(u"late"), std::u16string::npos);
  EXPECT_EQ(sfx.messageCount, 3);
  EXPECT_TRUE(ui.isCancelled());
}

TEST_F(ConsoleInterfaceTest, LongMessagesAreCutAndControlsShownAsQuestionMarks) {
  ScriptedTerminal terminal;
  ConsoleInterface ui(terminal);
  ui.outputMessage(std::u16string(5000, u'm').c_str());
  // A message of 5000 units is cut to 1023.
  EXPECT_EQ(countOf(terminal.output, u"m"), 1023u);
  terminal.output.clear();
  ui.outputMessage(u"two\nlines \x1b[2J");
  EXPECT_EQ(terminal.output, u"<error>two\nlines ?[2J</error>\n");
}

TEST_F(ConsoleInterfaceTest, ArchiveLineNamesTheFileOnly) {
  ScriptedTerminal terminal;
  ConsoleInterface ui(terminal);
  ui.announceArchive(u"C:\\setups\\setup.exe", true);
  EXPECT_EQ(terminal.output, u"正在从 setup.exe 中提取\n");
  terminal.output.clear();
  // With an empty text the whole line is left out, so no blank line appears.
  ui.announceArchive(u"C:\\setups\\setup.exe", false);  // the testing text is empty
  EXPECT_TRUE(terminal.output.empty());
}

TEST_F(ConsoleInterfaceTest, WithoutATerminalEachEntryGetsALine) {
  ScriptedTerminal terminal;
  ConsoleInterface ui(terminal);
  EXPECT_TRUE(ui.announceEntry(u"docs\\guide.txt", true, false, false));
  // Progress leaves no trace here, because a line that cannot be rewritten would fill a log with
  // percentages.
  ui.showProgress(10, 10, 50, 100);
  EXPECT_TRUE(ui.announceEntry(u"b.bin", false, false, true));
  ui.finish();
  EXPECT_EQ(terminal.output, u"正在解压 docs" + kSeparator + u"guide.txt\n正在跳过 b.bin\n");
  sfx.cancelRequested = true;
  // The false result tells the caller that the run has been cancelled.
  EXPECT_FALSE(ui.announceEntry(u"c", true, false, false));
}

TEST_F(ConsoleInterfaceTest, OnATerminalProgressIsOneLineRewrittenInPlace) {
  // The second argument makes the scripted terminal pass for a real one, which turns on the
  // rewritten line.
  ScriptedTerminal terminal({}, true);
  ConsoleInterface ui(terminal);
  ui.announceEntry(u"a.txt", true, false, false);
  // The percentage comes from the last two arguments: 500 of 1000 is 50, and 501 of 1000 still
  // rounds down to 50. It is padded to three places so that the text after it does not move.
  ui.showProgress(0, 0, 500, 1000);
  ui.showProgress(0, 0, 501, 1000);  // same percentage: nothing new
  EXPECT_EQ(terminal.output, u"\r  0% 正在解压 a.txt\r 50% 正在解压 a.txt");
  EXPECT_EQ(terminal.output.find(u'\n'), std::u16string::npos);

  // A message takes the line's place; the line comes back with the next step.
  terminal.output.clear();
  ui.outputMessage(u"bad");
  std::u16string blank = u"\r";
  // The blanks are counted in display columns, not in char16_t units, because Chinese characters
  // usually take two columns each and would otherwise be covered only in part.
  blank.append(displayWidth(u" 50% 正在解压 a.txt"), u' ');
  blank += u"\r";
  EXPECT_EQ(terminal.output, blank + u"<error>bad</error>\n");
  terminal.output.clear();
  ui.showProgress(0, 0, 3, 4);
  EXPECT_EQ(terminal.output, u"\r 75% 正在解压 a.txt");
  terminal.output.clear();
  ui.finish();
  // The same blank string fits because " 75%" is as wide as " 50%". Ending on a carriage return
  // leaves the cursor at the start of an empty line.
  EXPECT_EQ(terminal.output, blank);
}

TEST_F(ConsoleInterfaceTest, ShorterLineCoversTheLongerOne) {
  ScriptedTerminal terminal({}, true);
  ConsoleInterface ui(terminal);
  ui.announceEntry(u"long-name.txt", true, false, false);
  terminal.output.clear();
  ui.announceEntry(u"a", true, false, false);
  // "long-name.txt" is 12 columns longer than "a", so 12 spaces cover what is left of the old
  // line.
  EXPECT_EQ(terminal.output, u"\r  0% 正在解压 a" + std::u16string(12, u' '));
}

TEST_F(ConsoleInterfaceTest, LongNamesKeepTheirEndWithinTheWidth) {
  ScriptedTerminal terminal({}, true);
  terminal.width = 40;
  ConsoleInterface ui(terminal);
  const std::u16string name = std::u16string(100, u'd') + u"\\文件.txt";
  ui.announceEntry(name.c_str(), true, false, false);
  const std::u16string line = terminal.output.substr(1);
  // One of the 40 columns stays free, since writing into the last one can make a terminal wrap and
  // the line could then no longer be rewritten in place.
  EXPECT_LE(displayWidth(line.c_str()), 39u) << show(line);
  // The text after the percentage is shortened from its front as a whole, so the dots replace the
  // action's words as well as the start of the name.
  EXPECT_EQ(line.substr(0, 8), u"  0% ...");
  EXPECT_EQ(line.substr(line.size() - 6), u"文件.txt");
}

TEST_F(ConsoleInterfaceTest, QuestionsClearTheProgressLineFirst) {
  ScriptedTerminal terminal({u"y", u"c"}, true);
  ConsoleInterface ui(terminal);
  ui.announceEntry(u"a.txt", true, false, false);
  char16_t name[32] = u"a.txt";
  terminal.output.clear();
  EXPECT_EQ(ui.askReplace(name, 32, 1, TimeStamp()), AnswerYes);
  // The output has to begin with the wiping of the progress line, before any of the question's
  // text.
  EXPECT_EQ(terminal.output.substr(0, 2), u"\r ");
  EXPECT_FALSE(ui.askRetry(u"错误", u"write failed"));
}

// Case and leading spaces do not matter, and an unknown answer such as "x" asks again. The end of
// input counts as a cancel, so a run without anyone to answer cannot ask forever.
TEST_F(ConsoleInterfaceTest, RetryQuestion) {
  const std::pair<std::deque<std::u16string>, bool> cases[] = {
      {{u"r"}, true}, {{u" R"}, true}, {{u"c"}, false}, {{u"x", u"r"}, true}, {{}, false},
  };
  for (const auto& [answers, retry] : cases) {
    ScriptedTerminal terminal(answers);
    ConsoleInterface ui(terminal);
    EXPECT_EQ(ui.askRetry(u"错误", u"disk full"), retry);
    EXPECT_NE(terminal.output.find(u"错误: disk full"), std::u16string::npos);
  }
}

}  // namespace

}  // namespace vek
