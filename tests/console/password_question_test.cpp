/*
 * Checks how askPasswordQuestion fills the caller's ProtectedPassword, from a password already
 * held in sfx or else from a hidden line of input. A password obtained either way ends up in
 * sfx.knownPassword, so later entries get it without a question. The end of input cancels the
 * whole run, while an empty line only leaves the current entry without a password. The fixture
 * resets the shared state around each test.
 */
#include "console/password_question.h"

#include <gtest/gtest.h>

#include <string>

#include "../base/show_wide.h"
#include "app/sfx_state.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

// Copies the password out as plain text so that it can be compared.
std::u16string textOf(const ProtectedPassword& password) {
  char16_t text[ProtectedPassword::kCapacity];
  password.getText(text, ProtectedPassword::kCapacity);
  return text;
}

struct PasswordQuestionTest : ::testing::Test {
  RunStateReset state;
  ProtectedPassword store;
};

TEST_F(PasswordQuestionTest, KnownPasswordIsUsedWithoutAsking) {
  sfx.knownPassword.setText(u"from -p");
  // The waiting answer differs from the known password, so a needless question would show up in
  // both the result and the read count.
  ScriptedTerminal terminal({u"typed"});
  EXPECT_TRUE(askPasswordQuestion(terminal, PasswordForEntry, u"a.txt", store));
  EXPECT_EQ(textOf(store), u"from -p");
  EXPECT_EQ(terminal.reads, 0);
}

TEST_F(PasswordQuestionTest, TypedPasswordIsReadHiddenAndKeptForTheRun) {
  ScriptedTerminal terminal({u"secret", u"other"});
  EXPECT_TRUE(askPasswordQuestion(terminal, PasswordForEntry, u"docs\\a.txt", store));
  EXPECT_EQ(textOf(store), u"secret");
  EXPECT_TRUE(terminal.lastReadHidden);
  EXPECT_NE(terminal.output.find(u"a.txt"), std::u16string::npos);
  // The typed password must not be echoed to the output.
  EXPECT_EQ(terminal.output.find(u"secret"), std::u16string::npos);
  EXPECT_EQ(textOf(sfx.knownPassword), u"secret");

  // A second encrypted entry gets it without a question.
  ProtectedPassword second;
  EXPECT_TRUE(askPasswordQuestion(terminal, PasswordForEntry, u"b.txt", second));
  EXPECT_EQ(textOf(second), u"secret");
  EXPECT_EQ(terminal.reads, 1);
}

TEST_F(PasswordQuestionTest, EarlierAnswerIsUsedWithoutAsking) {
  sfx.promptPassword.setText(u"earlier");
  ScriptedTerminal terminal({u"typed"});
  EXPECT_TRUE(askPasswordQuestion(terminal, PasswordForHeaders, u"setup.exe", store));
  EXPECT_EQ(textOf(store), u"earlier");
  EXPECT_EQ(terminal.reads, 0);
  // Using the earlier answer also makes it the known password of the run.
  EXPECT_TRUE(sfx.knownPassword.isSet());
}

TEST_F(PasswordQuestionTest, EndOfInputCancelsTheRun) {
  // A failed question must clear what the store held before, or the caller could go on with an
  // outdated password.
  store.setText(u"stale");
  ScriptedTerminal terminal;
  EXPECT_FALSE(askPasswordQuestion(terminal, PasswordForHeaders, u"setup.exe", store));
  EXPECT_FALSE(store.isSet());
  EXPECT_TRUE(sfx.cancelRequested);
  EXPECT_FALSE(sfx.knownPassword.isSet());
}

TEST_F(PasswordQuestionTest, EmptyAnswerGivesNoPasswordWithoutCancelling) {
  ScriptedTerminal terminal({u"", u"later"});
  EXPECT_FALSE(askPasswordQuestion(terminal, PasswordForEntry, u"a.txt", store));
  EXPECT_FALSE(sfx.cancelRequested);
  EXPECT_FALSE(sfx.knownPassword.isSet());
  // The next entry asks again.
  EXPECT_TRUE(askPasswordQuestion(terminal, PasswordForEntry, u"b.txt", store));
  EXPECT_EQ(textOf(store), u"later");
}

TEST_F(PasswordQuestionTest, LongAnswerIsCutTo127Characters) {
  ScriptedTerminal terminal({std::u16string(300, u'k')});
  EXPECT_TRUE(askPasswordQuestion(terminal, PasswordForEntry, u"a.txt", store));
  EXPECT_EQ(textOf(store), std::u16string(127, u'k'));
}

}  // namespace

}  // namespace vek
