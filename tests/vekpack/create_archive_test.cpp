/*
 * Runs the packer on small trees in a scratch folder and compares what an independent checker
 * reads from the archive with what was put in. Most tests follow one path: write files, call pack
 * for the archive's bytes, hand them to checkArchive, require an empty problem list, then look at
 * single entries. Runs that must fail go through packFailure, whose message is matched, and
 * several of those also look at what is left on disk. Apart from makeTree the tests share only the
 * fixture's scratch folder, so each builds the tree it needs.
 */
#include <gmock/gmock.h>

#include "environment.h"
#include "file_times.h"
#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CreateArchive : public PackTest {
 protected:
  // The names are chosen for their order as much as their content: folder "a" stands beside "a-b"
  // and "a.txt", and '-' (0x2D) and '.' (0x2E) are both below '/' (0x2F). Plain byte order would
  // therefore put "a/inner" behind them. An empty file, an empty folder and names with two- and
  // three-byte UTF-8 characters are there for the edge cases.
  void makeTree() {
    scratch.write("tree/a.txt", "hello");
    scratch.write("tree/empty", "");
    // Larger than one copy block, and not a multiple of it.
    scratch.write("tree/big.bin", patternBytes((1u << 20) + 3, 1));
    scratch.write("tree/a/inner", "inner");
    scratch.write("tree/a-b", "dash");
    scratch.write("tree/sub/deeper/x.dat", patternBytes(70000, 2));
    scratch.makeFolder("tree/sub/empty folder");
    scratch.write("tree/\xC3\xBCn\xC3\xAF/\xE4\xB8\xAD\xE6\x96\x87.txt", "unicode");
  }
};

TEST_F(CreateArchive, StoresATreeThatReadsBackEntryForEntry) {
  makeTree();
  // The input folder itself gets no entry; its contents are stored relative to it, hence "a.txt"
  // and not "tree/a.txt".
  const CheckedArchive archive = checkArchive(pack("a.vek", {scratch.text("tree")}));
  EXPECT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(archive, snapshotTree(scratch.path("tree"))), ElementsAre());
  // A folder comes right before its contents: `/` sorts below every byte.
  EXPECT_THAT(entryNames(archive),
              ElementsAre("a", "a/inner", "a-b", "a.txt", "big.bin", "empty", "sub", "sub/deeper",
                          "sub/deeper/x.dat", "sub/empty folder", "\xC3\xBCn\xC3\xAF",
                          "\xC3\xBCn\xC3\xAF/\xE4\xB8\xAD\xE6\x96\x87.txt"));
  for (const CheckedEntry& entry : archive.entries) {
    // No -m option was given, so everything is stored; host 0 is the default, where --host unix
    // gives 1.
    EXPECT_EQ(entry.compression, 0u) << entry.name;
    EXPECT_EQ(entry.hostOs, 0u) << entry.name;
  }
}

TEST_F(CreateArchive, Blake2spReplacesTheCrc32) {
  makeTree();
  scratch.write("comment.txt", "comment");
  const CheckedArchive archive =
      checkArchive(pack("a.vek", {"--hash", "blake2sp", "--comment", scratch.text("comment.txt"), scratch.text("tree")}));
  EXPECT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(archive, snapshotTree(scratch.path("tree"))), ElementsAre());
  for (const CheckedEntry& entry : archive.entries) {
    // An entry of type 3 counts as carrying data whatever its directory flag says. A folder has
    // nothing to hash, so it must have neither checksum.
    const bool carriesData = entry.type == 3 || !entry.directory;
    EXPECT_FALSE(entry.hasCrc) << entry.name;
    EXPECT_EQ(entry.hasBlake2sp, carriesData) << entry.name;
  }
}

TEST_F(CreateArchive, AttributesFollowTheHostSystem) {
  scratch.write("tree/file", "x");
  scratch.write("tree/locked", "x");
  scratch.makeFolder("tree/folder");
  // Takes the write bit from owner, group and others alike, so the file is read-only on either
  // kind of system.
  fs::permissions(scratch.path("tree/locked"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  const CheckedArchive windows = checkArchive(pack("w.vek", {scratch.text("tree")}));
  // Asserted, so that the field checks below do not run on an archive that was not read properly.
  ASSERT_THAT(windows.problems, ElementsAre());
  EXPECT_EQ(findEntry(windows, "file")->attributes, 0x20u);
  // Windows attribute bits: 0x01 read-only, 0x10 directory, 0x20 archive. The mask keeps these
  // three, and a locked file must show 0x20 + 0x01 and no directory bit.
  EXPECT_EQ(findEntry(windows, "locked")->attributes & 0x31u, 0x21u);
  EXPECT_EQ(findEntry(windows, "folder")->attributes & 0x10u, 0x10u);

  const CheckedArchive unix = checkArchive(pack("u.vek", {"--host", "unix", scratch.text("tree")}));
  ASSERT_THAT(unix.problems, ElementsAre());
  EXPECT_EQ(findEntry(unix, "file")->hostOs, 1u);
  // The mask 0170000 cuts out the file type of a Unix mode: 0100000 is a regular file, 040000 a
  // folder.
  EXPECT_EQ(findEntry(unix, "file")->attributes & 0170000u, 0100000u);
  // 0222 covers the three write bits; the read bits depend on the umask and are left alone.
  EXPECT_EQ(findEntry(unix, "locked")->attributes & 0222u, 0u);
  EXPECT_EQ(findEntry(unix, "folder")->attributes & 0170000u, 040000u);
}

TEST_F(CreateArchive, StoresTheChosenTimesAsWindowsTimes) {
  scratch.write("tree/file", "x");
  // The fraction is a multiple of 100 nanoseconds, the unit of Windows times, so it is stored
  // without rounding: 123456700 ns are 1234567 ticks.
  setModifiedTime(scratch.path("tree/file"), 1000000000, 123456700);
  const uint64_t expected = windowsTicks(1000000000, 123456700);

  const CheckedArchive modifiedOnly = checkArchive(pack("m.vek", {scratch.text("tree")}));
  ASSERT_THAT(modifiedOnly.problems, ElementsAre());
  const CheckedEntry* entry = findEntry(modifiedOnly, "file");
  EXPECT_EQ(entry->modified, expected);
  // Times that were not asked for read back as 0.
  EXPECT_EQ(entry->created, 0u);
  EXPECT_EQ(entry->accessed, 0u);

  const CheckedArchive all = checkArchive(pack("mca.vek", {"--times", "mca", scratch.text("tree")}));
  ASSERT_THAT(all.problems, ElementsAre());
  EXPECT_EQ(findEntry(all, "file")->modified, expected);
  // The access time is whatever the file system reports, so only its presence can be checked.
  EXPECT_NE(findEntry(all, "file")->accessed, 0u);
}

TEST_F(CreateArchive, UnixTimesGoToTheHeaderAndARecordOfAtLeastTwoTimes) {
  scratch.write("tree/file", "x");
  scratch.write("tree/old", "x");
  setModifiedTime(scratch.path("tree/file"), 1000000000, 123456700);
  // Before 1970: no Unix time of 32 bits holds it.
  setModifiedTime(scratch.path("tree/old"), -1000, 0);

  const CheckedArchive modifiedOnly = checkArchive(pack("m.vek", {"--unix-times", scratch.text("tree")}));
  ASSERT_THAT(modifiedOnly.problems, ElementsAre());
  const CheckedEntry* file = findEntry(modifiedOnly, "file");
  // A lone modified time fits the header's own field in whole seconds, and no separate record is
  // written.
  EXPECT_TRUE(file->hasUnixModified);
  EXPECT_EQ(file->unixModified, 1000000000u);
  EXPECT_EQ(file->modified, 0u);  // no time record
  const CheckedEntry* old = findEntry(modifiedOnly, "old");
  // The writer falls back to a Windows time in a record, for this entry only. Windows time counts
  // from 1601, so 1000 seconds before 1970 is still positive: 11644472600 seconds, times 10000000
  // ticks.
  EXPECT_FALSE(old->hasUnixModified);
  EXPECT_FALSE(old->timesAreUnix);
  EXPECT_EQ(old->modified, windowsTicks(-1000));

  const CheckedArchive all = checkArchive(pack("mca.vek", {"--unix-times", "--times=mca", scratch.text("tree")}));
  ASSERT_THAT(all.problems, ElementsAre());
  file = findEntry(all, "file");
  EXPECT_EQ(file->unixModified, 1000000000u);
  EXPECT_TRUE(file->timesAreUnix);
  // With several times asked for, the record is written as well and repeats the modified time, now
  // in Unix seconds without the fraction. The header keeps its copy.
  EXPECT_EQ(file->modified, 1000000000u);
  EXPECT_NE(file->accessed, 0u);
}

TEST_F(CreateArchive, FileVersionsGoToTheNamedEntryOnly) {
  scratch.write("tree/a.txt", "a");
  scratch.write("tree/b.txt", "b");
  const CheckedArchive archive = checkArchive(pack("a.vek", {"--file-version", "a.txt=3", scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_EQ(findEntry(archive, "a.txt")->version, 3u);
  EXPECT_EQ(findEntry(archive, "b.txt")->version, 0u);
  // A version for a name that no entry has is an error, not silently dropped. packFailure takes
  // the whole argument list, so the output comes first as a full path, where pack takes just its
  // name.
  EXPECT_THAT(packFailure({scratch.text("b.vek"), "--file-version", "c.txt=1", scratch.text("tree")}),
              HasSubstr("nothing is stored as 'c.txt'"));
}

TEST_F(CreateArchive, FileInputsAreStoredUnderTheirOwnNames) {
  scratch.write("one/report.txt", "1");
  scratch.write("two/deep/notes.txt", "2");
  const CheckedArchive archive =
      checkArchive(pack("a.vek", {scratch.text("one/report.txt"), scratch.text("two/deep/notes.txt")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  // The folders leading to a file input are dropped, and entries are sorted by name, not by the
  // order of the arguments.
  EXPECT_THAT(entryNames(archive), ElementsAre("notes.txt", "report.txt"));
}

TEST_F(CreateArchive, TwoInputsGivingOneNameAreRefused) {
  scratch.write("one/same.txt", "1");
  scratch.write("two/same.txt", "2");
  // Both folders put their contents at the archive's root, so their files meet under one name.
  EXPECT_THAT(packFailure({scratch.text("a.vek"), scratch.text("one"), scratch.text("two")}),
              HasSubstr("would both be stored as 'same.txt'"));
  // The clash must be found before anything appears under the output's name.
  EXPECT_FALSE(fs::exists(scratch.path("a.vek")));
}

TEST_F(CreateArchive, ExcludedNamesAndFoldersAreLeftOut) {
  scratch.write("tree/keep.txt", "k");
  scratch.write("tree/skip.log", "s");
  scratch.write("tree/sub/also.log", "s");
  scratch.write("tree/cache/inside.txt", "c");
  scratch.write("tree/sub/cache/inside.txt", "c");
  scratch.write("tree/sub/notes.txt", "n");
  scratch.write("tree/other/notes.txt", "n");
  const CheckedArchive archive = checkArchive(pack(
      "a.vek", {"--exclude", "*.log", "--exclude=cache", "--exclude", "other/*.txt", scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(entryNames(archive), ElementsAre("keep.txt", "other", "sub", "sub/notes.txt"));
}

TEST_F(CreateArchive, AnOldArchiveInsideTheTreeIsNotArchivedAgain) {
  scratch.write("tree/file", "x");
  const std::string first = pack("tree/self.vek", {scratch.text("tree")});
  // This time the first run's output lies in the tree. Writing it changes the modified time of the
  // tree folder, but that folder is no entry, so the bytes can still be the same.
  const std::string second = pack("tree/self.vek", {scratch.text("tree")});
  const CheckedArchive archive = checkArchive(second);
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(entryNames(archive), ElementsAre("file"));
  EXPECT_EQ(first, second);
  // Named as an input, it would be lost when the archive replaces it.
  EXPECT_THAT(packFailure({scratch.text("tree/file"), scratch.text("tree/file")}),
              HasSubstr("is the archive being written"));
  // The refusal has to come before the output is replaced, or the input would be gone.
  EXPECT_EQ(readFile(scratch.path("tree/file")), "x");
}

TEST_F(CreateArchive, RunsWithSourceDateEpochGiveIdenticalBytes) {
  makeTree();
  scratch.write("comment.txt", ";installer script\nSilent=1\n");
  // The files keep the times they have on disk between the two runs; the comment would otherwise
  // be the part that could differ.
  setEnvironment("SOURCE_DATE_EPOCH", "1700000000");
  const std::vector<std::string> arguments = {"--comment", scratch.text("comment.txt"), scratch.text("tree")};
  const std::string first = pack("first.vek", arguments);
  const std::string second = pack("second.vek", arguments);
  EXPECT_EQ(first, second);
  // The comment has no time of its own and takes the given one.
  const CheckedArchive archive = checkArchive(first);
  ASSERT_THAT(archive.problems, ElementsAre());
  ASSERT_EQ(archive.entries.at(0).name, "CMT");
  EXPECT_EQ(archive.entries[0].modified, windowsTicks(1700000000));

  // The last two characters are letters, not zeros. The value must be refused as a whole, not read
  // as 17.
  setEnvironment("SOURCE_DATE_EPOCH", "17OO");
  EXPECT_THAT(packFailure({scratch.text("third.vek"), scratch.text("tree")}), HasSubstr("SOURCE_DATE_EPOCH"));
}

TEST_F(CreateArchive, AFailedRunLeavesTheOldArchiveAndNoTemporaryFile) {
  scratch.write("tree/file", "x");
  // The byte 0xFF occurs nowhere in valid UTF-8.
  scratch.write("comment.bin", "\xFF\xFE not UTF-8");
  struct Case {
    // What follows the output path, which the loop puts in front.
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{scratch.text("missing")}, "cannot read"},
      {{"--sfx", scratch.text("no-module.exe"), scratch.text("tree")}, "cannot open"},
      {{"--comment", scratch.text("no-comment.txt"), scratch.text("tree")}, "cannot open"},
      {{"--comment", scratch.text("comment.bin"), scratch.text("tree")}, "not UTF-8"},
      {{"--add-stream", "nothing:zone=" + scratch.text("tree/file"), scratch.text("tree")}, "nothing is stored as"},
      {{"--add-acl", "file=" + scratch.text("no-acl.bin"), scratch.text("tree")}, "cannot open"},
      {{"--add-link", "file=unix:x", scratch.text("tree")}, "'file' is stored already"},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so damage done by one cannot show up as a failure of the next.
    scratch.write("out/old.vek", "old archive");
    std::vector<std::string> arguments = {scratch.text("out/old.vek")};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_THAT(packFailure(arguments), HasSubstr(c.message)) << c.message;
    EXPECT_EQ(readFile(scratch.path("out/old.vek")), "old archive");
    // Exactly one entry may be in the folder: a temporary file left beside the old archive would
    // make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path("out")), fs::directory_iterator()), 1)
        << c.message;
  }
}

TEST_F(CreateArchive, AnOutputThatIsAFolderIsRefused) {
  scratch.write("tree/file", "x");
  scratch.makeFolder("out.vek");
  EXPECT_THAT(packFailure({scratch.text("out.vek"), scratch.text("tree")}), HasSubstr("is a folder"));
  // Nothing may have been written into the folder either.
  EXPECT_TRUE(fs::is_empty(scratch.path("out.vek")));
}

}  // namespace

}  // namespace vek::pack
