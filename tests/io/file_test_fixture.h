#pragma once
#include <gtest/gtest.h>

#include "../base/recording_interface.h"
#include "base/error_state.h"
#include "temp_folder.h"

namespace vek {

// A real temporary folder and a recording user interface for each test.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorState.code = ExitSuccess;
    setUserInterface(&ui);
  }
  void TearDown() override { setUserInterface(nullptr); }

  TempFolder folder;
  RecordingInterface ui;
};

}  // namespace vek
