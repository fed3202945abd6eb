/*
 * Runs the opening passes over a script with prepared answers and checks the terminal output, the
 * destination and whether the run may go on. useScript places the script in the global sfx state,
 * then open builds the interface and actions around the terminal and keeps the results for the
 * test. RunStateReset clears that shared state around each test, so no setting carries over.
 */
#include "console/opening_passes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../base/show_wide.h"
#include "app/sfx_state.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

struct OpeningPassesTest : ::testing::Test {
  RunStateReset state;

  // Gives the run `script` as its comment.
  static void useScript(const std::u16string& script) {
    // The byte count includes the null, which scriptLength leaves out. The memory must come from
    // malloc because RunStateReset releases it with free.
    const size_t bytes = (script.size() + 1) * sizeof(char16_t);
    sfx.scriptText = static_cast<char16_t*>(std::malloc(bytes));
    std::memcpy(sfx.scriptText, script.c_str(), bytes);
    sfx.scriptLength = static_cast<uint32_t>(script.size());
  }

  // Runs the opening passes with `answers` at the terminal.
  bool open(std::deque<std::u16string> answers = {}) {
    // A new terminal also starts with empty output and no reads, so one test can call open twice.
    terminal = ScriptedTerminal(std::move(answers));
    ConsoleInterface ui(terminal);
    ConsoleActions actions(ui, terminal);
    const bool opened = runOpeningPasses(actions, ui);
    destination = actions.destination();
    return opened;
  }

  ScriptedTerminal terminal;
  std::u16string destination;
};

const std::u16string kScript =
    u"Title=Tool\nText=Hello\nPath=.\\Tool\nLicense=Terms\n{\nRead me\n}\nSilent=0";

TEST_F(OpeningPassesTest, ShowsTitleDescriptionAndLicenceAndTakesThePath) {
  useScript(kScript);
  EXPECT_TRUE(open({u"y"}));
  EXPECT_EQ(terminal.output, u"Tool\nHello\nTerms\n\nRead me\r\n\nAccept the licence? [Y]es, [N]o: ");
  EXPECT_EQ(destination, u"Tool");
  EXPECT_EQ(sfx.descriptionText, nullptr);
  EXPECT_EQ(sfx.licenseText, nullptr);
}

TEST_F(OpeningPassesTest, ADeclinedLicenceCancelsTheRun) {
  useScript(kScript);
  EXPECT_FALSE(open({u"n"}));
  EXPECT_TRUE(sfx.cancelRequested);
}

TEST_F(OpeningPassesTest, SilentModes) {
  // Silent mode 1 asks nothing and shows no description; 2 still asks.
  useScript(kScript + u"\nSilent=1");
  EXPECT_TRUE(open());
  EXPECT_EQ(terminal.output, u"Tool\n");

  // Frees the first script before useScript overwrites the pointer, and sets silentMode back to 0.
  RunStateReset::reset();
  useScript(kScript + u"\nSilent");
  // The licence question is still asked here, and with no answers it meets the end of input, which
  // declines it.
  EXPECT_FALSE(open());
  EXPECT_EQ(terminal.output, u"Tool\nTerms\n\nRead me\r\n\nAccept the licence? [Y]es, [N]o: ");
}

TEST_F(OpeningPassesTest, TheCommandLineDestinationWins) {
  // sizeof counts the literal's bytes with its null, so the copied override is terminated.
  std::memcpy(sfx.destOverride, u"mine", sizeof u"mine");
  useScript(kScript);
  EXPECT_TRUE(open({u"y"}));
  EXPECT_EQ(destination, u"mine");
}

TEST_F(OpeningPassesTest, WithoutAScriptNothingIsAsked) {
  EXPECT_TRUE(open());
  EXPECT_EQ(terminal.output, u"");
  EXPECT_EQ(terminal.reads, 0);
}

}  // namespace

}  // namespace vek
