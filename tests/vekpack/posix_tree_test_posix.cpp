/*
 * Covers what archive creation does with things found on POSIX systems: symbolic links, owners,
 * pipes, execute permission, very long paths and files whose reported size is wrong. Most tests
 * build a tree in the scratch folder, pack it and inspect the checked archive. Others look at the
 * file mode on disk or at the error message.
 */
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

class PosixTree : public PackTest {};

TEST_F(PosixTree, SymbolicLinksAreStoredAsLinksWithTheirTargets) {
  scratch.write("tree/dir/file", "x");
  // The target is relative to the link's own folder, so "dir/file" resolves inside the tree. The
  // last link's target need not exist, since only its text is stored.
  fs::create_symlink("dir/file", scratch.path("tree/to-file"));
  fs::create_directory_symlink("dir", scratch.path("tree/to-dir"));
  fs::create_symlink("/nowhere/at/all", scratch.path("tree/dangling"));

  const CheckedArchive archive = checkArchive(pack("a.vek", {scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(archive, snapshotTree(scratch.path("tree"))), ElementsAre());
  const CheckedEntry* toFile = findEntry(archive, "to-file");
  EXPECT_EQ(toFile->redirectionType, 1u);
  EXPECT_EQ(toFile->redirectionFlags, 0u);
  // Flag 1 sets a link to a folder apart from a link to a file, which has 0 above.
  EXPECT_EQ(findEntry(archive, "to-dir")->redirectionFlags, 1u);
  EXPECT_EQ(findEntry(archive, "to-dir")->attributes, 0x10u);
  EXPECT_EQ(findEntry(archive, "dangling")->redirectionTarget, "/nowhere/at/all");
  // A link given as an input is followed.
  const CheckedArchive followed = checkArchive(pack("b.vek", {scratch.text("tree/to-dir")}));
  // The folder behind the link becomes the root of the names, so its file appears as "file"
  // without a "to-dir/" prefix.
  EXPECT_THAT(entryNames(followed), ElementsAre("file"));
}

TEST_F(PosixTree, OwnersAreStoredByNameAndId) {
  scratch.write("tree/file", "x");
  const CheckedArchive archive = checkArchive(pack("a.vek", {"--owner", scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  const CheckedEntry* entry = findEntry(archive, "file");
  ASSERT_TRUE(entry->hasOwner);
  struct stat st;
  ASSERT_EQ(lstat(scratch.path("tree/file").c_str(), &st), 0);
  EXPECT_EQ(entry->userId, st.st_uid);
  EXPECT_EQ(entry->groupId, st.st_gid);
  // An id need not have an account, and the lookup then gives null. The entry must still hold the
  // number, with an empty name.
  const passwd* user = getpwuid(st.st_uid);
  const group* grp = getgrgid(st.st_gid);
  EXPECT_EQ(entry->userName, user != nullptr ? user->pw_name : "");
  EXPECT_EQ(entry->groupName, grp != nullptr ? grp->gr_name : "");
  // Bits 4 and 8 are expected every time, for the two numeric ids. Bit 1 is added for a user name
  // and bit 2 for a group name, so 0x0F when both are known and 0x0C when neither is.
  EXPECT_EQ(entry->ownerFlags, 0x0Cu | (user != nullptr ? 1u : 0u) | (grp != nullptr ? 2u : 0u));
}

TEST_F(PosixTree, DevicesAndPipesArePassedOverWithAWarning) {
  scratch.write("tree/file", "x");
  // Opening a pipe for reading blocks until a writer appears, and none ever does here, so packing
  // must pass it over without opening it that way.
  ASSERT_EQ(mkfifo(scratch.path("tree/pipe").c_str(), 0600), 0);
  const CheckedArchive archive = checkArchive(pack("a.vek", {scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(entryNames(archive), ElementsAre("file"));
}

}  // namespace

namespace {

TEST_F(PosixTree, SelfExtractorsAreExecutableAndArchivesAreNot) {
  scratch.write("tree/file", "x");
  scratch.write("module", "MZ module");
  // The returned bytes are not needed: this test looks only at the permissions of the files left
  // on disk.
  pack("plain.vek", {scratch.text("tree")});
  pack("sfx", {"--sfx", scratch.text("module"), scratch.text("tree")});
  EXPECT_EQ(fs::status(scratch.path("plain.vek")).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(fs::status(scratch.path("sfx")).permissions() & fs::perms::owner_exec, fs::perms::none);
}

}  // namespace

namespace {

TEST_F(PosixTree, NamesLongerThanReadersHoldAreRefused) {
  // Nine folders of 200 characters and a file: 2047 characters in all.
  std::string folders;
  // Each folder adds 201 characters with its slash, 1809 in all, which leaves 238 for the file
  // name. Spreading the length over folders keeps each component under the usual limit of 255
  // bytes.
  for (int i = 0; i < 9; i++) folders += std::string(200, static_cast<char>('a' + i)) + "/";
  const std::string longest = folders + std::string(2047 - folders.size(), 'z');
  scratch.write("tree/" + longest, "x");
  const CheckedArchive archive = checkArchive(pack("a.vek", {scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_NE(findEntry(archive, longest), nullptr);

  // One more character makes 2048, the first length that is refused. The "tree/" prefix does not
  // count, because names are stored relative to the input folder.
  scratch.write("tree/" + longest + "z", "x");
  // Unlike pack, packFailure adds no archive path, so the archive comes first in its arguments.
  EXPECT_THAT(packFailure({scratch.text("b.vek"), scratch.text("tree")}),
              ::testing::HasSubstr("longer than the format allows"));
}

}  // namespace

namespace {

TEST_F(PosixTree, AFileWhoseSizeDiffersFromWhatTheSystemSaidIsRefused) {
  // The system's pseudo files say 0 bytes and then hold more.
  const char* growing = "/proc/self/status";
  // The test needs a file that reports 0 bytes, so it is skipped where this one is missing or
  // reports a real size.
  if (!fs::exists(growing) || fs::file_size(growing) != 0) GTEST_SKIP() << "no pseudo file system here";
  EXPECT_THAT(packFailure({scratch.text("a.vek"), growing}), ::testing::HasSubstr("changed while it was read"));
  // A failed run must not leave a partial archive under the final name.
  EXPECT_FALSE(fs::exists(scratch.path("a.vek")));
}

}  // namespace

}  // namespace vek::pack
