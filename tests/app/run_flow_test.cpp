/*
 * Checks how a run starts and ends, mostly through the shared sfx state: the tests set its fields,
 * call finishRun or startRun, and look at the result and at what is left in sfx. The exit code
 * choice is tested alone and again as part of finishRun.
 */
#include "app/run_flow.h"

#include <cstdlib>

#include "app_fixture.h"

namespace vek {

namespace {

TEST(ExitCode, SetupCodeWinsOverRecordedCode) {
  EXPECT_EQ(chooseExitCode(0, ExitDataError), 3u);
  EXPECT_EQ(chooseExitCode(1000, ExitSuccess), 1000u);
  EXPECT_EQ(chooseExitCode(1005, ExitDataError), 1005u);
}

struct FinishCase {
  VEK_EXIT recorded;
  bool cancelled;
  uint32_t setupExitCode;
  uint32_t expected;
};

class FinishRunTest : public AppTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishRunTest, ChoosesTheExitCode) {
  const FinishCase& c = GetParam();
  recordError(c.recorded);
  sfx.cancelRequested = c.cancelled;
  sfx.setupExitCode = c.setupExitCode;
  EXPECT_EQ(finishRun(), c.expected);
  EXPECT_TRUE(sfx.cancelRequested);  // nothing may keep working after the run
}

// A setup code other than 0 comes first, so 1000 survives a cancelled run. Next comes a recorded
// error: cancelled with ExitFatalError gives 2. Only a cancelled run with neither gives 255.
INSTANTIATE_TEST_SUITE_P(Cases, FinishRunTest,
                         ::testing::Values(FinishCase{ExitSuccess, false, 0, 0},
                                           FinishCase{ExitSuccess, true, 0, 255},
                                           FinishCase{ExitFatalError, true, 0, 2},
                                           FinishCase{ExitDataError, false, 0, 3},
                                           FinishCase{ExitDataError, false, 1005, 1005},
                                           FinishCase{ExitSuccess, true, 1000, 1000}));

TEST_F(AppTest, FinishRunWipesThePromptPasswordAndFreesTheScript) {
  sfx.promptPassword.setText(u"typed");
  // The test never frees this block; finishRun takes it over and must leave the pointer null.
  sfx.scriptText = static_cast<char16_t*>(std::malloc(8 * sizeof(char16_t)));
  sfx.scriptLength = 7;
  finishRun();
  EXPECT_FALSE(sfx.promptPassword.isSet());
  EXPECT_EQ(sfx.scriptText, nullptr);
}

TEST_F(AppTest, StartRunWithoutCommandLineStillPublishesTheModule) {
  startRun(nullptr);
  std::u16string value;
  ASSERT_TRUE(readEnvironment(u"sfxname", value));
  EXPECT_EQ(value, text(sfx.modulePath));
  EXPECT_FALSE(value.empty());
}

}  // namespace

}  // namespace vek
