/*
 * Runs short scripts through runScript and checks two results: the action calls that a
 * RecordingActions collects and the fields left in a ScriptState. A script is run for one pass at
 * a time, and many commands act in a single pass, so several tests loop over kPasses and expect no
 * effect in the others. Tables drive the action, silent, overwrite and update cases; the last
 * tests follow Text and License blocks.
 */
#include "script/run_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../base/show_wide.h"
#include "recording_actions.h"
#include "test_environment.h"

namespace vek {

namespace {

using Calls = std::vector<std::u16string>;

// The loops below cover just the passes listed here, so a new pass must be added by hand to be
// tested.
constexpr ScriptPass kPasses[] = {PassEarly,   PassDialog, PassLicense,  PassTempFolder,
                                  PassPresetup, PassDelete, PassShortcut, PassSetup};

// A zeroed record whose texts are freed with it.
struct State : ScriptState {
  // The cast limits memset to the base part. It relies on ScriptState staying a plain record; a
  // member with its own constructor would be overwritten.
  State() { std::memset(static_cast<ScriptState*>(this), 0, sizeof(ScriptState)); }
  // The record owns both texts, so a State must not be copied, or they would be freed twice. A
  // text never set is null, which free ignores.
  ~State() {
    std::free(descriptionText);
    std::free(licenseText);
  }
  // The marker tells a text that was never set from an empty one.
  std::u16string description() const { return descriptionText ? descriptionText : u"(none)"; }
  std::u16string license() const { return licenseText ? licenseText : u"(none)"; }
};

// The actions object is new for each run, so the returned list holds this run's calls alone, while
// the state stays with the caller for further checks.
Calls run(const std::u16string& script, ScriptPass pass, State& state) {
  RecordingActions actions;
  runScript(actions, state, script.c_str(), pass);
  return actions.calls;
}

TEST(RunScript, NullScriptDoesNothing) {
  RecordingActions actions;
  State state;
  for (ScriptPass pass : kPasses) runScript(actions, state, nullptr, pass);
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(state.silentMode, 0);
}

// Commands that call an action: the pass in which they do, and what.
struct ActionCase {
  std::u16string script;
  ScriptPass pass;
  Calls calls;
};

class ActionPassTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionPassTest, ActsInItsPassOnly) {
  const ActionCase& c = GetParam();
  for (ScriptPass pass : kPasses) {
    State state;
    // Covers both halves at once: the listed calls, in order, in the case's own pass, and no call
    // in the other seven. The fresh State keeps one pass from influencing the next.
    EXPECT_EQ(run(c.script, pass, state), pass == c.pass ? c.calls : Calls{})
        << show(c.script) << " in pass " << pass;
  }
}

// Names match whole and without regard to case, so "Path ", " Title" and "Titles" call nothing.
// Setup=<> makes no call, while Presetup=<> hands its value on. A License value is passed on as
// the title, unless it is empty. In the cut row, "Title=" and 4089 letters make 4095 characters,
// the most a line holds, so the second "Title=Y" starts a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Commands, ActionPassTest,
    ::testing::Values(
        ActionCase{u"Delete=*.tmp", PassDelete, {u"delete:*.tmp"}},
        ActionCase{u"Title=My title", PassDialog, {u"title:My title"}},
        ActionCase{u"Title=", PassDialog, {u"title:"}},
        ActionCase{u"Path=D:\\Target", PassDialog, {u"path:D:\\Target"}},
        ActionCase{u"Setup=setup.exe /S", PassSetup, {u"setup:setup.exe /S"}},
        ActionCase{u"Setup=<>", PassSetup, {}},
        ActionCase{u"Presetup=<>", PassPresetup, {u"presetup:<>"}},
        ActionCase{u"TempMode=Install now?,Setup", PassTempFolder,
                   {u"tempmode:Install now?,Setup|Install now?|Setup||||"}},
        ActionCase{u"TempMode", PassTempFolder, {u"tempmode:||||||"}},
        ActionCase{u"Shortcut=D,app.exe,,My App,App shortcut", PassShortcut,
                   {u"shortcut:D|app.exe||My App|App shortcut|"}},
        ActionCase{u"License=Terms\n{\nRead me\n}", PassLicense, {u"title:Terms"}},
        ActionCase{u"License=\nRead me", PassLicense, {}},
        ActionCase{u"Path = D:\\x\n Title=x\nTitles=x\n;Delete=*", PassDialog, {}},
        ActionCase{u"tItLe=a\r\nTITLE=c", PassDialog, {u"title:a", u"title:c"}},
        // The rest of a cut line is a line of its own and may read as a command.
        ActionCase{u"Title=" + std::u16string(4089, u'T') + u"Title=Y", PassDialog,
                   {u"title:" + std::u16string(4089, u'T'), u"title:Y"}},
        // A block is read only in its own pass; elsewhere its lines are commands.
        ActionCase{u"License\n{\nDelete=*.*\n}", PassDelete, {u"delete:*.*"}},
        ActionCase{u"Text\n{\nShortcut=D,a.exe\n}", PassShortcut, {u"shortcut:D|a.exe||||"}}));

// The same Path line does call applyPath in the table above, where destOverride is zeroed.
TEST(RunScript, PathGivesWayToTheCommandLineDestination) {
  State state;
  // sizeof counts bytes and includes the terminator, so the copy is a complete string.
  std::memcpy(state.destOverride, u"C:\\Mine", sizeof u"C:\\Mine");
  EXPECT_EQ(run(u"Path=D:\\Target", PassDialog, state), Calls{});
}

// Commands that set the record: the state after the script ran in a pass.
TEST(RunScript, RecordCommandsActInTheirPasses) {
  for (ScriptPass pass : kPasses) {
    State state;
    // No Silent line is present, so a silentMode of 2 can only come from TempMode.
    run(u"TempMode\nSavePath\nSetup=<>\nSetupCode=7\nText=A\nLicense\nL", pass, state);
    const bool early = pass == PassEarly;
    EXPECT_EQ(state.tempMode, early) << pass;
    EXPECT_EQ(state.silentMode, early ? 2 : 0) << pass;
    EXPECT_EQ(state.savePathEnabled, early) << pass;
    // Setup=<> starts no program, yet it marks hasSetup, and like SetupCode it does so whichever
    // pass runs.
    EXPECT_TRUE(state.hasSetup) << pass;
    EXPECT_TRUE(state.useSetupExitCode) << pass;
    EXPECT_EQ(state.description(), pass == PassDialog ? u"A" : u"(none)") << pass;
    // The block has no braces and no final line break; its text is still read to the end and
    // closed with CR LF.
    EXPECT_EQ(state.license(), pass == PassLicense ? u"L\r\n" : u"(none)") << pass;
  }
  for (ScriptPass pass : kPasses) {
    State state;
    run(u"Presetup=x.exe", pass, state);
    EXPECT_TRUE(state.hasSetup) << pass;
  }
}

struct SilentCase {
  int32_t before;
  std::u16string script;
  int32_t after;
};

class SilentTest : public ::testing::TestWithParam<SilentCase> {};

// The expected mode is the same for all passes, as Silent is not tied to one.
TEST_P(SilentTest, SetsTheSilentMode) {
  const SilentCase& c = GetParam();
  for (ScriptPass pass : kPasses) {
    State state;
    state.silentMode = c.before;
    run(c.script, pass, state);
    EXPECT_EQ(state.silentMode, c.after) << show(c.script) << " in pass " << pass;
  }
}

// Here a blank on either side of the name spoils the match, so " Silent=1" and "Silent =1" leave
// 0. No value, an empty one or x gives 2; a number is stored as it is, as 7 shows. Silent=0 turns
// 2 back to 0 but cannot undo 1, so "Silent=1" followed by "Silent=0" ends at 1.
INSTANTIATE_TEST_SUITE_P(Cases, SilentTest,
                         ::testing::Values(SilentCase{0, u"Silent=1", 1}, SilentCase{0, u"silent=1", 1},
                                           SilentCase{0, u"SILENT=1", 1}, SilentCase{0, u" Silent=1", 0},
                                           SilentCase{0, u"Silent =1", 0}, SilentCase{0, u"Silent", 2},
                                           SilentCase{0, u"Silent=", 2}, SilentCase{0, u"Silent=x", 2},
                                           SilentCase{0, u"Silent=7", 7}, SilentCase{2, u"Silent=0", 0},
                                           SilentCase{1, u"Silent=0", 1}, SilentCase{0, u"Silent=1\nSilent=0", 1},
                                           SilentCase{0, u"Silent=0\nSilent=3", 3}));

// Only a mode of 0 is raised to 2; 1 and 5 stay as they were.
TEST(RunScript, TempModeMakesAQuietRunSilentTwoOnly) {
  for (int32_t before : {0, 1, 5}) {
    State state;
    state.silentMode = before;
    run(u"TempMode", PassEarly, state);
    EXPECT_EQ(state.silentMode, before == 0 ? 2 : before);
  }
}

// The meaning of the pairs depends on the test: overwriteAll and skipExisting in OverwriteTest,
// freshenOnly and updateNewer in UpdateTest.
struct FlagCase {
  std::u16string script;
  bool before[2];
  bool after[2];
};

class OverwriteTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(OverwriteTest, SetsOverwriteAllAndSkipExisting) {
  const FlagCase& c = GetParam();
  State state;
  state.overwriteAll = c.before[0];
  state.skipExisting = c.before[1];
  run(c.script, PassShortcut, state);
  EXPECT_EQ(state.overwriteAll, c.after[0]) << show(c.script);
  EXPECT_EQ(state.skipExisting, c.after[1]) << show(c.script);
}

// Where a command acts, the flags start out different from the result, so a command that did
// nothing would fail. Overwrite=3 runs from two opposite starts to show that it changes neither
// flag. In the last row the later line wins.
INSTANTIATE_TEST_SUITE_P(Cases, OverwriteTest,
                         ::testing::Values(FlagCase{u"Overwrite", {false, true}, {true, false}},
                                           FlagCase{u"Overwrite=1", {false, true}, {true, false}},
                                           FlagCase{u"Overwrite=0", {true, false}, {false, false}},
                                           FlagCase{u"Overwrite=2", {true, false}, {false, true}},
                                           FlagCase{u"Overwrite=3", {true, false}, {true, false}},
                                           FlagCase{u"Overwrite=3", {false, true}, {false, true}},
                                           FlagCase{u"Overwrite=2\nOverwrite", {false, false}, {true, false}}));

class UpdateTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(UpdateTest, SetsFreshenOnlyAndUpdateNewer) {
  const FlagCase& c = GetParam();
  State state;
  state.freshenOnly = c.before[0];
  state.updateNewer = c.before[1];
  run(c.script, PassEarly, state);
  EXPECT_EQ(state.freshenOnly, c.after[0]) << show(c.script);
  EXPECT_EQ(state.updateNewer, c.after[1]) << show(c.script);
}

// The rows for f and u start with the other flag set and expect it kept, so the two add up: Fresh
// and then Up ends with both. The value x, or none, clears both.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateTest,
                         ::testing::Values(FlagCase{u"Update=f", {false, true}, {true, true}},
                                           FlagCase{u"Update=u", {true, false}, {true, true}},
                                           FlagCase{u"Update=f\nUpdate=x", {false, false}, {false, false}},
                                           FlagCase{u"Update", {true, true}, {false, false}},
                                           FlagCase{u"Update=Fresh\nUpdate=Up", {false, false}, {true, true}}));

// An empty Text= still adds its break, hence the "<br>" at the end.
TEST(RunScriptText, LinesJoinWithBreaks) {
  State state;
  run(u"Text=A\nText=B\nText=", PassDialog, state);
  EXPECT_EQ(state.description(), u"A<br>B<br>");
}

TEST(RunScriptText, LinesAreExpandedAndBlocksAreNot) {
  setTestVariable(u"VEKTEST_USER", u"Ann");
  State state;
  run(u"Text=Hello %VEKTEST_USER%\nText\n{\nHello %VEKTEST_USER%   \n}\nText=end", PassDialog, state);
  // The block line keeps its percent signs, loses its trailing blanks and gains CR LF; a "<br>"
  // still separates the block from the text on either side.
  EXPECT_EQ(state.description(), u"Hello Ann<br>Hello %VEKTEST_USER%\r\n<br>end");
  // Removes the variable again, as the environment is shared by the whole process.
  setTestVariable(u"VEKTEST_USER", nullptr);
}

// Inside the open block Title=X and Text are plain text, so no title call is made although this is
// the pass for it.
TEST(RunScriptText, ABlockNeverClosedRunsToTheEnd) {
  State state;
  const Calls calls = run(u"Text\n{\nLine 1\nTitle=X\nText\nLine 2", PassDialog, state);
  EXPECT_EQ(calls, Calls{});
  EXPECT_EQ(state.description(), u"Line 1\r\nTitle=X\r\nText\r\nLine 2\r\n");
}

// The second License has neither a value nor an opening brace: it makes no title call, but its
// text is read up to the closing brace and replaces "One". Title=x does nothing in this pass.
TEST(RunScriptLicense, ALaterLicenseReplacesTheEarlierOne) {
  State state;
  const Calls calls = run(u"License=First\n{\nOne\n}\nTitle=x\nLicense\nTwo\n}", PassLicense, state);
  EXPECT_EQ(calls, Calls{u"title:First"});
  EXPECT_EQ(state.license(), u"Two\r\n");
}

// The braces match no command and are passed over, while the line between them runs as an ordinary
// Title.
TEST(RunScriptLicense, ABlockInOtherPassesIsNotRead) {
  State state;
  const Calls calls = run(u"License\n{\nTitle=Inside\n}", PassDialog, state);
  EXPECT_EQ(calls, Calls{u"title:Inside"});
  EXPECT_EQ(state.licenseText, nullptr);
}

}  // namespace

}  // namespace vek
