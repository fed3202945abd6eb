/*
 * Drives keepAliveCheck through a RecordingInterface and checks how many pumps it makes and when
 * it raises the user break. The fixture installs the sink before each test and removes it
 * afterwards. The errorState code outlives a single test, so it is reset on both sides.
 */
#include "base/keep_alive.h"

#include <gtest/gtest.h>

#include "base/error_state.h"
#include "recording_interface.h"

namespace vek {

namespace {

class KeepAliveTest : public testing::Test {
 protected:
  void SetUp() override {
    errorState.code = ExitSuccess;
    setUserInterface(&sink);
  }
  void TearDown() override {
    setUserInterface(nullptr);
    errorState.code = ExitSuccess;
  }
  RecordingInterface sink;
};

TEST_F(KeepAliveTest, PumpsOneMessagePerCall) {
  for (int i = 0; i < 3; ++i) keepAliveCheck();
  EXPECT_EQ(sink.pumps, 3);
  EXPECT_EQ(errorState.code, ExitSuccess);
}

TEST_F(KeepAliveTest, PendingCancelRaisesUserBreak) {
  sink.cancelled = true;
  EXPECT_THROW(keepAliveCheck(), VEK_EXIT);
  EXPECT_EQ(errorState.code, ExitUserBreak);
  EXPECT_EQ(sink.pumps, 1);
}

// The Cancel press is handled inside a pump; the same check must see it.
TEST_F(KeepAliveTest, CancelDuringALongOperationEndsItAtThatCheck) {
  sink.cancelOnPump = 5;
  int steps = 0;
  VEK_EXIT raised = ExitSuccess;
  try {
    // The fifth call pumps, sees the cancel and throws before ++steps runs, so steps stays at 4
    // while pumps reaches 5.
    for (; steps < 100; ++steps) keepAliveCheck();
  } catch (VEK_EXIT code) {
    raised = code;
  }
  EXPECT_EQ(raised, ExitUserBreak);
  EXPECT_EQ(steps, 4) << "steps completed before the cancel";
  EXPECT_EQ(sink.pumps, 5);
}

TEST_F(KeepAliveTest, WithoutUserInterfaceNothingIsRaised) {
  setUserInterface(nullptr);
  EXPECT_NO_THROW(keepAliveCheck());
  EXPECT_EQ(errorState.code, ExitSuccess);
}

}  // namespace

}  // namespace vek
