/*
 * Checks the operations that work on a path: creating folders, reading and changing attributes,
 * deleting, and setting times. Each test acts on a temporary folder and confirms the outcome
 * through the fixture, a lookup with findOne() or another call of the layer. Two parameterised
 * groups cover the variants of createParentDirs() and the ways to set times, through an open file
 * or by name. The last test takes one file through nearly the whole set of operations on a long
 * path.
 */
#include "io/file_system.h"

#include <string>
#include <vector>

#include "file_test_fixture.h"
#include "io/disk_file.h"
#include "io/file_finder.h"

namespace vek {

namespace {

class FileSystemTest : public FileTest {};

TEST_F(FileSystemTest, CreateDirectoryTellsWhyItFailed) {
  const std::u16string path = folder.path(u"new");
  EXPECT_EQ(createDirectory(path.c_str(), false, 0), DirectoryCreated);
  EXPECT_TRUE(folder.isFolder(u"new"));
  // A folder that is already there is a failure, not a success, and so is a file of that name
  // further down. A missing parent has its own result, which lets a caller create the parents and
  // try again.
  EXPECT_EQ(createDirectory(path.c_str(), false, 0), DirectoryFailed);
  EXPECT_EQ(createDirectory(folder.path(u"missing\\child").c_str(), false, 0),
            DirectoryParentMissing);
  // The failed call must not have created the parent on its own.
  EXPECT_FALSE(folder.exists(u"missing"));
  folder.makeFile(u"file", "x");
  EXPECT_EQ(createDirectory(folder.path(u"file").c_str(), false, 0), DirectoryFailed);
}

TEST_F(FileSystemTest, CreateDirectoryKeepsAFinalDot) {
  EXPECT_EQ(createDirectory(folder.path(u"dotted.").c_str(), false, 0), DirectoryCreated);
  FoundFile found;
  ASSERT_TRUE(findOne(folder.path(u"dotted.").c_str(), &found));
  EXPECT_TRUE(found.isDirectory);
  // Windows would normally drop the final dot and create "dotted" instead.
  EXPECT_FALSE(folder.exists(u"dotted"));
}

struct ParentsCase {
  const char* label;
  const char16_t* path;  // under the temporary folder
  bool parentsOnly;
  std::vector<const char16_t*> folders;  // exist afterwards
  std::vector<const char16_t*> absent;   // do not exist afterwards
};

class CreateParentDirsTest : public FileSystemTest,
                             public ::testing::WithParamInterface<ParentsCase> {};

TEST_P(CreateParentDirsTest, CreatesTheFoldersOnTheWay) {
  const ParentsCase& c = GetParam();
  EXPECT_TRUE(createParentDirs(folder.path(c.path).c_str(), c.parentsOnly));
  for (const char16_t* name : c.folders) EXPECT_TRUE(folder.isFolder(name));
  for (const char16_t* name : c.absent) EXPECT_FALSE(folder.exists(name));
}

// parentsOnly leaves out what follows the last separator: "a\b\c.txt" gives "a" and "a\b", and
// without it "c.txt" becomes a folder as well. Slashes and backslashes both separate, and a "."
// component does not spoil the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateParentDirsTest,
    ::testing::Values(
        ParentsCase{"ParentsOnly", u"a\\b\\c.txt", true, {u"a", u"a\\b"}, {u"a\\b\\c.txt"}},
        ParentsCase{"WithThePath", u"a\\b\\c.txt", false, {u"a", u"a\\b", u"a\\b\\c.txt"}, {}},
        ParentsCase{"TrailingSeparator", u"a\\b\\", false, {u"a", u"a\\b"}, {}},
        ParentsCase{"MixedSeparators", u"a/b\\c/d", true, {u"a", u"a\\b", u"a\\b\\c"}, {u"a\\b\\c\\d"}},
        ParentsCase{"DotComponents", u"a\\.\\b\\f", true, {u"a", u"a\\b"}, {u"a\\b\\f"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileSystemTest, CreateParentDirsAnswersForTheLastFolderTried) {
  // The result is the last creation's: folders that exist count as failures.
  folder.makeFolder(u"a\\b");
  // Both "a" and "a\b" exist, so the last creation fails. In the next call "a\b\c" is new and
  // comes last, which makes the result true.
  EXPECT_FALSE(createParentDirs(folder.path(u"a\\b\\f").c_str(), true));
  EXPECT_TRUE(createParentDirs(folder.path(u"a\\b\\c\\f").c_str(), true));
  EXPECT_TRUE(folder.isFolder(u"a\\b\\c"));
  // An empty or null path is accepted as an argument and answered with false.
  EXPECT_FALSE(createParentDirs(u"", false));
  EXPECT_FALSE(createParentDirs(nullptr, false));
}

TEST_F(FileSystemTest, CreateParentDirsRefusesAPathItCannotHold) {
  std::u16string path = folder.path();
  while (path.size() < 2100) path += u"\\d";
  // The refusal comes before anything is created. Even the first "d", which would fit easily, must
  // be absent.
  EXPECT_FALSE(createParentDirs(path.c_str(), false));
  EXPECT_FALSE(folder.exists(u"d"));
}

TEST_F(FileSystemTest, AttributesOfFilesAndFolders) {
  folder.makeFile(u"f.txt", "x");
  folder.makeFolder(u"sub");
  const std::u16string file = folder.path(u"f.txt");
  EXPECT_TRUE(exists(file.c_str()));
  EXPECT_EQ(getAttributes(file.c_str()) & (kAttrDirectory | kAttrReadOnly), 0u);
  EXPECT_NE(getAttributes(folder.path(u"sub").c_str()) & kAttrDirectory, 0u);
  // A missing path gives this special value, which must not be tested for single attribute bits.
  EXPECT_EQ(getAttributes(folder.path(u"none").c_str()), kInvalidAttributes);
  EXPECT_FALSE(exists(folder.path(u"none").c_str()));
  EXPECT_FALSE(setAttributes(folder.path(u"none").c_str(), 0));

  EXPECT_TRUE(setAttributes(file.c_str(), kAttrReadOnly));
  EXPECT_NE(getAttributes(file.c_str()) & kAttrReadOnly, 0u);
  EXPECT_FALSE(folder.isWritable(u"f.txt"));
  EXPECT_TRUE(clearAttributes(file.c_str()));
  EXPECT_EQ(getAttributes(file.c_str()) & kAttrReadOnly, 0u);
  EXPECT_TRUE(folder.isWritable(u"f.txt"));
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesOnly) {
  folder.makeFile(u"f", "x");
  folder.makeFolder(u"sub");
  EXPECT_TRUE(deleteFile(folder.path(u"f").c_str()));
  EXPECT_FALSE(folder.exists(u"f"));
  EXPECT_FALSE(deleteFile(folder.path(u"f").c_str()));
  // A folder is refused even when it is empty.
  EXPECT_FALSE(deleteFile(folder.path(u"sub").c_str()));
  EXPECT_TRUE(folder.isFolder(u"sub"));
}

TimeStamp stamp(uint64_t value) {
  TimeStamp time;
  time.setWindows(value);
  return time;
}

// 100 ns digits everywhere, so that a conversion that loses precision shows.
const TimeStamp kModified = stamp(133444736001234567ULL);
const TimeStamp kAccessed = stamp(132000000009876543ULL);
const TimeStamp kCreated = stamp(131000000001111111ULL);
// Never set, so isSet() is false; it marks a time the call has to leave alone.
const TimeStamp kAbsent;

// The two open-file routes differ in their creation flags. The others close the file first and go
// by path, one of them with the read-only attribute set.
enum TimeRoute { ThroughOpenFile, ThroughOpenFileNoFlush, ByName, ByNameReadOnly, FolderByName };

struct TimesCase {
  const char* label;
  TimeRoute route;
  TimeStamp mtime;
  TimeStamp atime;
};

class TimesTest : public FileSystemTest, public ::testing::WithParamInterface<TimesCase> {
 protected:
  FoundFile lookUp(const std::u16string& path) {
    FoundFile found;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
    // function has to return one.
    EXPECT_TRUE(findOne(path.c_str(), &found));
    return found;
  }
};

// Times that are given land exactly; absent ones stay what they were.
TEST_P(TimesTest, SetTimesRoundTrip) {
  const TimesCase& c = GetParam();
  const bool isFolder = c.route == FolderByName;
  const std::u16string path = folder.path(isFolder ? u"sub" : u"f.bin");
  // Declared outside the branches so that the open-file routes can keep it open. For a folder it
  // is never opened, and isOpen() below then selects the route by name.
  DiskFile file;
  if (isFolder) {
    folder.makeFolder(u"sub");
  } else {
    const uint32_t flags = c.route == ThroughOpenFileNoFlush ? kCreateWriteOnly : kCreateShareRead;
    ASSERT_TRUE(file.create(path.c_str(), flags));
    ASSERT_TRUE(file.write("contents", 8));
  }
  if (c.route != ThroughOpenFile && c.route != ThroughOpenFileNoFlush) {
    EXPECT_TRUE(file.close());
  }
  // Comes after the contents are written and the file is closed, and before the first lookup, so
  // `before` describes the finished state.
  if (c.route == ByNameReadOnly) {
    ASSERT_TRUE(setAttributes(path.c_str(), kAttrReadOnly));
  }
  // Taken once the contents are written, as the reference for times that are not given.
  const FoundFile before = lookUp(path);

  if (file.isOpen()) {
    file.setTimes(c.mtime, kAbsent, c.atime);
    // Closing follows setTimes() and must not replace the times just set.
    EXPECT_TRUE(file.close());
  } else {
    setTimesByName(path.c_str(), c.mtime, kAbsent, c.atime);
  }

  const FoundFile after = lookUp(path);
  // For "ByNameAccessedOnly" the modified time must equal the one in `before`, while the accessed
  // time must equal kAccessed.
  EXPECT_EQ(after.mtime.value(), (c.mtime.isSet() ? c.mtime : before.mtime).value());
  EXPECT_EQ(after.atime.value(), (c.atime.isSet() ? c.atime : before.atime).value());
  if (c.route == ByNameReadOnly) {
    // Times can be set on a read-only file, and the attribute is still there afterwards.
    EXPECT_NE(after.attributes & kAttrReadOnly, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimesTest,
    ::testing::Values(TimesCase{"OpenFileBoth", ThroughOpenFile, kModified, kAccessed},
                      TimesCase{"OpenFileNoFlushBoth", ThroughOpenFileNoFlush, kModified, kAccessed},
                      TimesCase{"OpenFileModifiedOnly", ThroughOpenFile, kModified, kAbsent},
                      TimesCase{"OpenFileNone", ThroughOpenFile, kAbsent, kAbsent},
                      TimesCase{"ByNameBoth", ByName, kModified, kAccessed},
                      TimesCase{"ByNameAccessedOnly", ByName, kAbsent, kAccessed},
                      TimesCase{"ReadOnlyByName", ByNameReadOnly, kModified, kAccessed},
                      TimesCase{"FolderByName", FolderByName, kModified, kAccessed}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileSystemTest, SetTimesByNameOfAMissingFileDoesNothing) {
  // The call returns nothing, so all that can be checked is that it did not create the file.
  setTimesByName(folder.path(u"none").c_str(), kModified, kCreated, kAccessed);
  EXPECT_FALSE(folder.exists(u"none"));
}

// Folder names past the classic 260-character limit: every operation by name
// still reaches them.
TEST_F(FileSystemTest, PathsPastTheClassicLimit) {
  const std::u16string component(60, u'x');
  std::u16string deep = folder.path();
  // Each turn adds a separator, 60 letters and a digit, 62 characters. Five turns make 310, past
  // the limit wherever the temporary folder lies, while each single name stays short enough for
  // the file system.
  for (int i = 0; i < 5; i++) deep += u"\\" + component + static_cast<char16_t>(u'0' + i);
  const std::u16string file = deep + u"\\file.bin";
  ASSERT_GT(file.size(), 300u);

  // The file's own name is left out, so it is free for create() below.
  EXPECT_TRUE(createParentDirs(file.c_str(), true));
  EXPECT_TRUE(exists(deep.c_str()));
  {
    DiskFile output;
    ASSERT_TRUE(output.create(file.c_str(), kCreateShareRead));
    EXPECT_TRUE(output.write("deep", 4));
    output.setTimes(kModified, kAbsent, kAbsent);
    EXPECT_TRUE(output.close());
  }
  FileFinder finder;
  finder.setPattern((deep + u"\\*").c_str());
  FoundFile found;
  ASSERT_TRUE(finder.next(&found));
  EXPECT_EQ(found.name, file);
  EXPECT_EQ(found.size, 4u);
  EXPECT_EQ(found.mtime.value(), kModified.value());
  EXPECT_FALSE(finder.next(&found));
  finder.close();

  DiskFile input;
  ASSERT_TRUE(input.open(file.c_str()));
  char buffer[8];
  // The buffer holds 8 bytes, and the result tells how many were there to read.
  EXPECT_EQ(input.read(buffer, sizeof buffer), 4);
  EXPECT_TRUE(input.close());

  EXPECT_TRUE(setAttributes(file.c_str(), kAttrReadOnly));
  setTimesByName(file.c_str(), kAbsent, kAbsent, kAccessed);
  ASSERT_TRUE(findOne(file.c_str(), &found));
  EXPECT_EQ(found.atime.value(), kAccessed.value());
  EXPECT_NE(found.attributes & kAttrReadOnly, 0u);
  // Windows does not delete a read-only file, so the attribute has to go first.
  EXPECT_TRUE(clearAttributes(file.c_str()));
  EXPECT_TRUE(deleteFile(file.c_str()));
  EXPECT_FALSE(exists(file.c_str()));
  // The parent folder is itself past the limit, so creating a folder has to cope with long paths
  // as well.
  EXPECT_EQ(createDirectory((deep + u"\\new").c_str(), false, 0), DirectoryCreated);
}

}  // namespace

}  // namespace vek
