/*
 * Checks which paths count as a drive or share root, and what `deleteMatching` removes. The
 * fixture builds a small tree in the temporary folder and makes it the current directory, because
 * the tests pass patterns without a folder. Each test then looks at which entries are left, and
 * the teardown removes the tree.
 */
#include "app/delete_matching.h"

#include <filesystem>
#include <fstream>

#include "app_fixture.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

TEST(DeleteRoot, DrivesAndSharesAreRoots) {
  EXPECT_TRUE(isDriveOrShareRoot(u"C:\\"));
  EXPECT_TRUE(isDriveOrShareRoot(u"C:"));
  EXPECT_TRUE(isDriveOrShareRoot(u"\\"));
  EXPECT_TRUE(isDriveOrShareRoot(u"\\\\server\\share"));
  EXPECT_TRUE(isDriveOrShareRoot(u"\\\\server\\share\\"));
  EXPECT_FALSE(isDriveOrShareRoot(u"C:\\App"));
  EXPECT_FALSE(isDriveOrShareRoot(u"\\\\server\\share\\App"));
  EXPECT_FALSE(isDriveOrShareRoot(u"\\tmp\\dest"));
}

// A destination of a few files and folders, entered as the current directory.
class DeleteMatchingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    start_ = fs::current_path();
    dest_ = fs::temp_directory_path() /
            ("vek-delete-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The same seed gives the same folder name, so leftovers of a run that was cut short are
    // cleared first.
    removeDestination();
    fs::create_directories(dest_ / "old.tmp" / "inner");
    std::ofstream(dest_ / "a.tmp") << "a";
    std::ofstream(dest_ / "keep.txt") << "k";
    std::ofstream(dest_ / "old.tmp" / "inner" / "c.txt") << "c";
    fs::permissions(dest_ / "a.tmp", fs::perms::owner_read);
    fs::current_path(dest_);
  }
  void TearDown() override {
    // Must come before the removal, since Windows does not delete a directory that is a process's
    // current one.
    fs::current_path(start_);
    removeDestination();
  }
  // Windows refuses to remove the read-only file that a test left.
  void removeDestination() {
    std::error_code ignored;
    fs::permissions(dest_ / "a.tmp", fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(dest_);
  }

  fs::path start_;
  fs::path dest_;
};

TEST_F(DeleteMatchingTest, RemovesMatchingFilesAndFolders) {
  deleteMatching(u"*.tmp");
  EXPECT_FALSE(fs::exists(dest_ / "a.tmp"));  // read-only, still removed
  EXPECT_FALSE(fs::exists(dest_ / "old.tmp"));
  EXPECT_TRUE(fs::exists(dest_ / "keep.txt"));
}

// `a.tmp` has the same ending as the folder and must survive, which shows that the name is not
// widened to a pattern.
TEST_F(DeleteMatchingTest, ANameWithoutWildcardsRemovesJustThatFolder) {
  deleteMatching(u"old.tmp");
  EXPECT_FALSE(fs::exists(dest_ / "old.tmp"));
  EXPECT_TRUE(fs::exists(dest_ / "a.tmp"));
  EXPECT_TRUE(fs::exists(dest_ / "keep.txt"));
}

TEST_F(DeleteMatchingTest, NothingMatchingChangesNothing) {
  deleteMatching(u"*.bak");
  EXPECT_TRUE(fs::exists(dest_ / "a.tmp"));
  EXPECT_TRUE(fs::exists(dest_ / "old.tmp" / "inner" / "c.txt"));
}

}  // namespace

}  // namespace vek
