/*
 * Checks which folders count as temporary extraction folders and when such a folder is deleted.
 * removeTempFolder takes no path but works on the current directory, so the fixture builds a small
 * tree, the test steps into it, and TearDown steps out again.
 */
#include "app/temp_folder.h"

#include <filesystem>
#include <fstream>

#include "app_fixture.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

// Only the last path component is looked at, and it has to start with VekSFX in any letter case; a
// matching parent folder is not enough.
TEST(TempFolderName, OnlyVekSfxFoldersQualify) {
  EXPECT_TRUE(isTempFolderPath(u"C:\\Temp\\VekSFX0"));
  EXPECT_TRUE(isTempFolderPath(u"/tmp/veksfx12"));
  EXPECT_TRUE(isTempFolderPath(u"VEKSFX"));
  EXPECT_FALSE(isTempFolderPath(u"C:\\Temp\\VekSF"));
  EXPECT_FALSE(isTempFolderPath(u"C:\\VekSFX0\\Other"));
  EXPECT_FALSE(isTempFolderPath(u"C:\\"));
}

struct RemoveCase {
  const char* folder;
  bool declined;
  bool removed;
};

class RemoveTempFolderTest : public AppTest, public ::testing::WithParamInterface<RemoveCase> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    startDirectory_ = fs::current_path();
    base_ = fs::temp_directory_path() / ("vek-temp-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + GetParam().folder);
    fs::remove_all(base_);
    fs::create_directories(base_ / GetParam().folder / "sub");
    std::ofstream(base_ / GetParam().folder / "a.txt") << "a";
    std::ofstream(base_ / GetParam().folder / "sub" / "b.txt") << "b";
  }
  void TearDown() override {
    // Leave the tree first, as some systems refuse to delete a directory that is the current one.
    fs::current_path(startDirectory_);
    fs::remove_all(base_);
  }
  fs::path startDirectory_;
  fs::path base_;
};

TEST_P(RemoveTempFolderTest, RemovesOnlyTempModeFolders) {
  const RemoveCase& c = GetParam();
  fs::path folder = base_ / c.folder;
  fs::current_path(folder);
  sfx.tempModeDeclined = c.declined;
  removeTempFolder();
  EXPECT_EQ(!fs::exists(folder), c.removed);
  if (c.removed) {
    // Before deleting, the function has to move to the parent, which is where the process must end
    // up.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), base_));
  }
}

// The name alone does not decide: VekSFX1 qualifies but stays because temporary mode was declined.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveTempFolderTest,
                         ::testing::Values(RemoveCase{"VekSFX0", false, true},
                                           RemoveCase{"veksfx7", false, true},
                                           RemoveCase{"VekSFX1", true, false},
                                           RemoveCase{"Setup", false, false}));

}  // namespace

}  // namespace vek
