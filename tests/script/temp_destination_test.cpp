/*
 * Checks createTempDestination on a real folder: the fixture points the temporary-folder variable
 * at a scratch folder, and the tests look at the result on disk. SetUp has to run before the call
 * and TearDown after it, because the variable belongs to the whole process.
 */
#include "script/temp_destination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "../vekpack/scratch_folder.h"
#include "base/path_names.h"
#include "test_environment.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

// A module path as the system names it: "\" is a separator everywhere.
fs::path systemPath(const char16_t* name) {
  std::u16string text = name;
  if (fs::path::preferred_separator == '/') std::replace(text.begin(), text.end(), u'\\', u'/');
  return fs::path(text);
}

// Points the system's temporary folder at a scratch folder for one test.
class TempDestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char16_t saved[kPathSize];
    // If the folder can't be read, saved_ stays empty and TearDown removes the variable instead of
    // setting it.
    if (readTempFolder(saved, kPathSize)) saved_ = std::u16string(saved);
    useTempFolder(scratch.path().u16string());
  }
  void TearDown() override { setTestVariable(kTempFolderVariable, saved_ ? saved_->c_str() : nullptr); }
  void useTempFolder(const std::u16string& folder) { setTestVariable(kTempFolderVariable, folder.c_str()); }

  ScratchFolder scratch;
  std::optional<std::u16string> saved_;
};

TEST_F(TempDestinationTest, CreatesTheFirstFreeName) {
  scratch.makeFolder("VekSFX0");
  // With 0 taken by a folder and 1 by a file, the first call must create VekSFX2.
  scratch.write("VekSFX1", "a file takes the name too");
  char16_t chosen[kPathSize];
  ASSERT_TRUE(createTempDestination(chosen, kPathSize));
  EXPECT_TRUE(fs::is_directory(scratch.path("VekSFX2")));
  EXPECT_TRUE(fs::equivalent(systemPath(chosen), scratch.path("VekSFX2")));

  // The folder just created now counts as taken, so the same call moves on to VekSFX3.
  ASSERT_TRUE(createTempDestination(chosen, kPathSize));
  EXPECT_TRUE(fs::equivalent(systemPath(chosen), scratch.path("VekSFX3")));
}

TEST_F(TempDestinationTest, FailsWhereNoFolderCanBeCreated) {
  useTempFolder(scratch.path("missing").u16string());
  char16_t chosen[kPathSize];
  EXPECT_FALSE(createTempDestination(chosen, kPathSize));
  EXPECT_FALSE(fs::exists(scratch.path("missing")));
}

}  // namespace

}  // namespace vek
