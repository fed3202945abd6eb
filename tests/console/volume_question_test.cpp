/*
 * Checks two questions at a scripted terminal: where the next volume is and whether the licence is
 * accepted. The volume question works on the caller's name buffer, which Enter keeps and a typed
 * name replaces. Both questions take the end of input as a refusal, so a closed input cannot keep
 * them asking.
 */
#include "console/volume_question.h"

#include <gtest/gtest.h>

#include <string>

#include "../base/show_wide.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

TEST(VolumeQuestion, EnterKeepsTheNameAndATypedNameReplacesIt) {
  char16_t name[64] = u"setup.part2.vek";
  ScriptedTerminal keep({u""});
  EXPECT_TRUE(askVolumeQuestion(keep, name, 64));
  EXPECT_EQ(std::u16string(name), u"setup.part2.vek");
  EXPECT_NE(keep.output.find(u"setup.part2.vek"), std::u16string::npos);

  // The blanks before the typed name are dropped.
  ScriptedTerminal typed({u"  D:\\moved.part2.vek"});
  EXPECT_TRUE(askVolumeQuestion(typed, name, 64));
  EXPECT_EQ(std::u16string(name), u"D:\\moved.part2.vek");

  char16_t small[8] = u"a.vek";
  ScriptedTerminal longName({u"a-much-longer-name.vek"});
  // Size 8 leaves seven characters and the null, and a name that was cut still counts as an
  // answer.
  EXPECT_TRUE(askVolumeQuestion(longName, small, 8));
  EXPECT_EQ(std::u16string(small), u"a-much-");
}

TEST(VolumeQuestion, EndOfInputGivesUp) {
  char16_t name[64] = u"setup.part2.vek";
  ScriptedTerminal terminal;
  EXPECT_FALSE(askVolumeQuestion(terminal, name, 64));
  EXPECT_EQ(std::u16string(name), u"setup.part2.vek");
}

TEST(LicenseQuestion, AnswersUntilYesOrNo) {
  const struct {
    std::deque<std::u16string> answers;
    bool accepted;
    // Counts each try, including the one that finds the end of input; an empty line, maybe and N
    // make three.
    int reads;
  } cases[] = {
      {{u"y"}, true, 1},
      {{u" Yes"}, true, 1},
      {{u"n"}, false, 1},
      {{u"", u"maybe", u"N"}, false, 3},
      {{}, false, 1},  // end of input declines
  };
  for (const auto& c : cases) {
    ScriptedTerminal terminal(c.answers);
    EXPECT_EQ(askLicenseQuestion(terminal, u"Licence text"), c.accepted);
    EXPECT_EQ(terminal.reads, c.reads);
    EXPECT_NE(terminal.output.find(u"Licence text"), std::u16string::npos);
  }
}

TEST(LicenseQuestion, NoLicenceIsAcceptedWithoutAQuestion) {
  // The waiting n would decline the licence if the question were asked after all.
  ScriptedTerminal terminal({u"n"});
  EXPECT_TRUE(askLicenseQuestion(terminal, nullptr));
  EXPECT_EQ(terminal.reads, 0);
  EXPECT_TRUE(terminal.output.empty());
}

}  // namespace

}  // namespace vek
