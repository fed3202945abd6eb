/*
 * Runs the console versions of script actions against a scripted terminal and compares the
 * recorded output, the chosen destination and the global run state. ConsoleActions works on `sfx`
 * and errorState, which outlive a single test, so the fixture resets the run state and one test
 * restores the error code by hand. The temporary folder tests also point the system's setting at a
 * scratch folder and put it back afterwards.
 */
#include "console/console_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "../base/show_wide.h"
#include "../script/test_environment.h"
#include "../vekpack/scratch_folder.h"
#include "app/saved_path.h"
#include "app/sfx_state.h"
#include "base/error_state.h"
#include "base/wide_text.h"
#include "script/temp_destination.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared, so the terminal has to come before the
// interface that is constructed from it.
struct ConsoleActionsTest : ::testing::Test {
  RunStateReset state;
  ScriptedTerminal terminal;
  ConsoleInterface ui{terminal};
};

struct PathCase {
  std::u16string value;
  std::u16string destination;  // empty: the -d destination stays
  // Below the system's program folder, where there is one.
  bool belowPrograms = false;
};

class ApplyPathTest : public ConsoleActionsTest, public ::testing::WithParamInterface<PathCase> {};

// The default goes to the destination and is the name SavePath remembers
// it by; a value that gives no destination changes neither.
TEST_P(ApplyPathTest, SetsTheDefaultDestination) {
  // Stands for a destination given with -d, so that a value which sets nothing can be told from
  // one that empties the destination.
  copyBounded(sfx.destOverride, u"start", kPathSize);
  ConsoleActions actions(ui, terminal);
  actions.applyPath(GetParam().value.c_str());
  std::u16string expected = GetParam().destination;
  if (GetParam().belowPrograms) {
    char16_t programs[kPathSize];
    readProgramFilesFolder(programs, kPathSize);
    // Where no program folder can be read, the value is expected unchanged, so the same cases hold
    // on systems without one.
    if (programs[0] != 0) expected = std::u16string(programs) + u"\\" + expected;
  }
  // An empty expectation means two things: the destination is still "start", and the remembered
  // key is empty and does not take over "start".
  EXPECT_EQ(std::u16string(actions.destination()), expected.empty() ? u"start" : expected) << show(GetParam().value);
  EXPECT_EQ(std::u16string(sfx.savedPathKey), expected);
}

// A leading ".\" is removed and keeps the path out of the program folder, while "./" with a
// forward slash gets no such treatment. Surrounding quotes are dropped. The value of kPathSize
// units leaves no room for a terminator and sets nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyPathTest,
                         ::testing::Values(PathCase{u"App", u"App", true}, PathCase{u".\\App", u"App"},
                                           PathCase{u"./App", u"./App", true}, PathCase{u"/opt/app", u"/opt/app", true},
                                           PathCase{u".\\", u""},
                                           PathCase{u"\"C:\\My App\"", u"C:\\My App"},
                                           PathCase{u"\\Target", u"\\Target"},
                                           PathCase{std::u16string(kPathSize, u'x'), u""}));

TEST_F(ConsoleActionsTest, TitlesAndTextsAreLinesWithoutControlCharacters) {
  ConsoleActions actions(ui, terminal);
  actions.setTitle(u"Setup\x1b[2J");
  actions.setTitle(u"");
  actions.showText(u"a\r\nb\rc\td");
  // The empty title adds no line. The escape character and the lone carriage return become
  // question marks, while tabs and the pair \r\n pass through.
  EXPECT_EQ(terminal.output, u"Setup?[2J\na\r\nb?c\td\n");
}

TEST_F(ConsoleActionsTest, ShortcutSaysTheConsoleMakesNone) {
  ConsoleActions actions(ui, terminal);
  auto fields = std::make_unique<ScriptFields>();
  splitFields(u"D,a.exe", *fields);
  actions.makeShortcut(*fields);
  EXPECT_EQ(terminal.output, u"Shortcut is not available in the console front-end\n");
  // The notice is not counted among the messages.
  EXPECT_EQ(sfx.messageCount, 0);
}

// TempMode with the system's temporary folder in a scratch folder.
struct TempModeTest : ConsoleActionsTest {
  // `saved` and `scratch` are initialized before this body runs, so the real folder is read before
  // the setting is redirected.
  TempModeTest() { setTestVariable(kTempFolderVariable, scratch.path().u16string().c_str()); }
  // This body runs before the members are destroyed, so the setting no longer names the scratch
  // folder when that goes away.
  ~TempModeTest() override { setTestVariable(kTempFolderVariable, saved.empty() ? nullptr : saved.c_str()); }

  void prepare(ConsoleActions& actions, const char16_t* value) {
    auto fields = std::make_unique<ScriptFields>();
    splitFields(value, *fields);
    actions.prepareTempMode(value, *fields);
  }
  bool madeFolder() const { return fs::exists(scratch.path("VekSFX0")); }

  std::u16string saved = readSaved();
  ScratchFolder scratch;

 private:
  static std::u16string readSaved() {
    char16_t folder[kPathSize];
    return readTempFolder(folder, kPathSize) ? std::u16string(folder) : u"";
  }
};

TEST_F(TempModeTest, AYesMakesAFreshFolderTheDestination) {
  // "maybe" is no valid answer, so only the prompt is repeated. The second answer is accepted
  // despite its leading space.
  ScriptedTerminal answers({u"maybe", u" y"});
  ConsoleInterface answeringUi(answers);
  ConsoleActions actions(answeringUi, answers);
  prepare(actions, u"Install now?\\nReally?@Setup");
  EXPECT_EQ(answers.output, u"\nSetup\nInstall now?\nReally?\n[Y]es, [N]o: [Y]es, [N]o: ");
  EXPECT_TRUE(actions.mayExtract());
  EXPECT_TRUE(madeFolder());
  std::u16string chosen = actions.destination();
  // The destination may be written with backslashes, which std::filesystem treats as separators on
  // Windows only. They are converted so that both paths can be compared as real folders.
  std::replace(chosen.begin(), chosen.end(), u'\\', static_cast<char16_t>(fs::path::preferred_separator));
  EXPECT_TRUE(fs::equivalent(fs::path(chosen), scratch.path("VekSFX0"))) << show(chosen);
}

TEST_F(TempModeTest, ANoOrTheEndOfInputCancelsTheRun) {
  for (std::u16string answer : {u"n", u""}) {
    // Without this reset the second round would begin with the cancel flags set by the first and
    // could pass without doing anything.
    RunStateReset::reset();
    // The empty string stands for the end of input: it becomes a terminal with no answers at all,
    // not one that answers with an empty line.
    ScriptedTerminal answers(answer.empty() ? std::deque<std::u16string>{} : std::deque{answer});
    ConsoleInterface answeringUi(answers);
    ConsoleActions actions(answeringUi, answers);
    prepare(actions, u"Go on?,Title");
    EXPECT_FALSE(actions.mayExtract());
    EXPECT_TRUE(sfx.cancelRequested);
    EXPECT_TRUE(sfx.tempModeDeclined);
    EXPECT_FALSE(madeFolder());
  }
}

TEST_F(TempModeTest, NoQuestionWithoutOneOrAfterASilentSwitch) {
  ConsoleActions actions(ui, terminal);
  prepare(actions, u"");
  sfx.silentFromCmdLine = true;
  prepare(actions, u"Go on?");
  EXPECT_EQ(terminal.reads, 0);
  EXPECT_TRUE(actions.mayExtract());
  // The first call has already taken VekSFX0, so a folder named VekSFX1 shows that the silent call
  // made one of its own.
  EXPECT_TRUE(fs::exists(scratch.path("VekSFX1")));
}

TEST_F(TempModeTest, NoFolderStopsTheRunWithAnError) {
  setTestVariable(kTempFolderVariable, scratch.path("missing").u16string().c_str());
  ConsoleActions actions(ui, terminal);
  prepare(actions, u"");
  EXPECT_FALSE(actions.mayExtract());
  EXPECT_EQ(sfx.messageCount, 1);
  // A folder that cannot be made is an error and not a cancel by the user: one message is counted
  // and the exit code says why.
  EXPECT_FALSE(sfx.cancelRequested);
  EXPECT_EQ(errorState.code, ExitCreateError);
  errorState.code = ExitSuccess;
}

}  // namespace

}  // namespace vek
