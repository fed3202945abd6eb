/*
 * Checks the file layer on POSIX systems by comparing its answers with those of direct system
 * calls. Names go to the layer as UTF-16 with backslashes, while system() turns the same relative
 * name into the UTF-8 path that stat(), chmod() or open() needs. The tests cover modes and
 * attributes, symbolic links, entries a search leaves out, devices, and writes that fail. For the
 * failing writes a scripted user interface answers the retry question and can remove the cause
 * before the write is repeated.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "file_test_fixture.h"
#include "io/disk_file.h"
#include "io/file_finder.h"
#include "io/file_system.h"

namespace vek {

namespace {

std::string utf8(const std::u16string& name) {
  // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair takes four for its two
  // units. The extra byte is for the terminator.
  std::string bytes(name.size() * 3 + 1, '\0');
  utf8Encode(name.c_str(), bytes.data(), bytes.size());
  // Cuts the buffer at the terminator: "a" gets 4 bytes at first and ends up with 1.
  bytes.resize(bytes.find('\0'));
  for (char& c : bytes) {
    if (c == '\\') c = '/';
  }
  return bytes;
}

class PosixFileTest : public FileTest {
 protected:
  std::string system(const char16_t* relative) { return utf8(folder.path(relative)); }
};

TEST_F(PosixFileTest, BackslashesSeparateComponents) {
  folder.makeFolder(u"a");
  DiskFile file;
  ASSERT_TRUE(file.create(folder.path(u"a\\b.txt").c_str(), kCreateShareRead));
  EXPECT_TRUE(file.close());
  struct stat info;
  // Looks for "b.txt" inside "a" with a plain slash. A file whose name contained the backslash
  // would not be found here.
  EXPECT_EQ(stat((system(u"a") + "/b.txt").c_str(), &info), 0);
}

struct ModeCase {
  const char* label;
  bool folder;
  mode_t mode;
  const char16_t* name;
  uint32_t attributes;
};

class PosixAttributesTest : public PosixFileTest, public ::testing::WithParamInterface<ModeCase> {};

// Read-only is a file without the owner's write bit (folders never are),
// hidden a name starting with a dot, and a file with neither is "normal".
TEST_P(PosixAttributesTest, MapsTheModeAndName) {
  const ModeCase& c = GetParam();
  if (c.folder) {
    folder.makeFolder(c.name);
  } else {
    folder.makeFile(c.name, "x");
  }
  // Set explicitly, because the mode a new file or folder gets depends on the process's umask.
  ASSERT_EQ(chmod(system(c.name).c_str(), c.mode), 0);
  EXPECT_EQ(getAttributes(folder.path(c.name).c_str()), c.attributes);
  FoundFile found;
  // The search takes its own route to the attributes and has to agree with getAttributes().
  ASSERT_TRUE(findOne(folder.path(c.name).c_str(), &found));
  EXPECT_EQ(found.attributes, c.attributes);
  // Gives the owner full access again after modes such as 0400 or 0555, before the fixture is torn
  // down.
  chmod(system(c.name).c_str(), 0755);
}

// In 0466 the group and others may write but the owner may not, which still counts as read-only. A
// trailing or inner dot, as in "a.b.", does not hide a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosixAttributesTest,
    ::testing::Values(ModeCase{"File", false, 0644, u"f", kAttrNormal},
                      ModeCase{"ReadOnlyFile", false, 0444, u"f", kAttrReadOnly},
                      ModeCase{"OthersMayWrite", false, 0466, u"f", kAttrReadOnly},
                      ModeCase{"HiddenFile", false, 0644, u".f", kAttrHidden},
                      ModeCase{"HiddenReadOnly", false, 0400, u".f", kAttrHidden | kAttrReadOnly},
                      ModeCase{"DotsInside", false, 0644, u"a.b.", kAttrNormal},
                      ModeCase{"Folder", true, 0755, u"d", kAttrDirectory},
                      ModeCase{"ReadOnlyFolder", true, 0555, u"d", kAttrDirectory},
                      ModeCase{"HiddenFolder", true, 0755, u".d", kAttrDirectory | kAttrHidden}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PosixFileTest, ReadOnlySetsAndClearsWriteBits) {
  folder.makeFile(u"f", "x");
  const std::string path = system(u"f");
  ASSERT_EQ(chmod(path.c_str(), 0664), 0);
  // Hidden and archive have no counterpart in the mode. They are passed along to show that they
  // neither fail the call nor change other bits.
  EXPECT_TRUE(setAttributes(folder.path(u"f").c_str(), kAttrReadOnly | kAttrHidden | kAttrArchive));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // All three write bits go, so 0664 becomes 0444. The mask 07777 strips the file type from
  // st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_TRUE(clearAttributes(folder.path(u"f").c_str()));
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // Clearing does not bring the earlier mode back: the owner may write again, but the group's
  // write bit from 0664 stays off.
  EXPECT_EQ(info.st_mode & 07777, 0644u);

  // Folders stay writable: what is unpacked into them must still get in.
  folder.makeFolder(u"d");
  EXPECT_TRUE(setAttributes(folder.path(u"d").c_str(), kAttrReadOnly | kAttrDirectory));
  EXPECT_TRUE(folder.isWritable(u"d"));
}

// A symbolic link is described by itself, as Windows describes a reparse
// point, and the layer never changes its target through it.
TEST_F(PosixFileTest, SymbolicLinksAreReparsePoints) {
  folder.makeFolder(u"target");
  folder.makeFile(u"file", "contents");
  // The targets are relative, and the system resolves them from the folder that holds the link.
  ASSERT_EQ(symlink("target", system(u"to-folder").c_str()), 0);
  ASSERT_EQ(symlink("file", system(u"to-file").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", system(u"dangling").c_str()), 0);

  EXPECT_EQ(getAttributes(folder.path(u"to-folder").c_str()), kAttrReparsePoint | kAttrDirectory);
  EXPECT_EQ(getAttributes(folder.path(u"to-file").c_str()), kAttrReparsePoint);
  // The link's target is missing, so this holds only if the link itself is examined.
  EXPECT_TRUE(exists(folder.path(u"dangling").c_str()));
  FoundFile found;
  ASSERT_TRUE(findOne(folder.path(u"to-folder").c_str(), &found));
  EXPECT_TRUE(found.isReparsePoint);
  EXPECT_TRUE(found.isDirectory);
  // A link's size is given as 0, although lstat() would report 6, the length of the text "target".
  EXPECT_EQ(found.size, 0u);

  // stat() follows the link, so `before` and `after` describe "file", while lstat() below
  // describes the link.
  struct stat before;
  ASSERT_EQ(stat(system(u"file").c_str(), &before), 0);
  TimeStamp old;
  old.setUnix(1000000000);
  setTimesByName(folder.path(u"to-file").c_str(), old, TimeStamp(), old);
  // The call reports success for a link, yet the target's mode must come out unchanged.
  EXPECT_TRUE(setAttributes(folder.path(u"to-file").c_str(), kAttrReadOnly));
  struct stat after;
  ASSERT_EQ(stat(system(u"file").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mode, before.st_mode);
  struct stat link;
  ASSERT_EQ(lstat(system(u"to-file").c_str(), &link), 0);
  EXPECT_EQ(link.st_mtim.tv_sec, 1000000000);

  EXPECT_TRUE(deleteFile(folder.path(u"to-file").c_str()));
  EXPECT_TRUE(folder.isFile(u"file"));
}

TEST_F(PosixFileTest, CreationTimesReadAsAbsent) {
  folder.makeFile(u"f", "x");
  TimeStamp created;
  created.setUnix(1000000000);
  // The arguments are modified, created and accessed time. Only the creation time is given, and
  // the search below still reports it as unset.
  setTimesByName(folder.path(u"f").c_str(), TimeStamp(), created, TimeStamp());
  FoundFile found;
  ASSERT_TRUE(findOne(folder.path(u"f").c_str(), &found));
  EXPECT_FALSE(found.ctime.isSet());
  EXPECT_TRUE(found.mtime.isSet());
}

TEST_F(PosixFileTest, NamesThatAreNotUtf8AreNotListed) {
  folder.makeFile(u"good", "");
  // The byte 0xff occurs in no valid UTF-8 text, so this name has no UTF-16 form to report.
  const std::string bad = system(u"") + "/bad\xff";
  const int file = open(bad.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  close(file);
  FileFinder finder;
  finder.setPattern(folder.path(u"*").c_str());
  FoundFile found;
  ASSERT_TRUE(finder.next(&found));
  EXPECT_EQ(found.name, folder.path(u"good"));
  EXPECT_FALSE(finder.next(&found));
  // The entry is passed over without marking the search as failed.
  EXPECT_FALSE(found.searchFailed);
}

// An entry whose whole name would not fit the module's path buffer is not
// listed: cut to fit, it would name another file.
TEST_F(PosixFileTest, EntriesWhoseWholeNameDoesNotFitAreNotListed) {
  // Grows until the whole path has at least 1900 units. Less the final separator, plus a separator
  // and the 200-character name, the long entry comes to at least 2100.
  std::u16string deep;
  while (folder.path(deep).size() < 1900) deep += u"dddddddddddddddddddd\\";
  deep.pop_back();
  folder.makeFolder(deep);
  const std::string longName(200, 'n');
  // Created by a direct system call, with a final component that is itself short enough for common
  // file systems. What is too long is the whole path.
  const int file = open((system(deep.c_str()) + "/" + longName).c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  close(file);
  folder.makeFile(deep + u"\\short", "");
  FileFinder finder;
  finder.setPattern(folder.path(deep + u"\\*").c_str());
  FoundFile found;
  ASSERT_TRUE(finder.next(&found));
  EXPECT_EQ(found.name, folder.path(deep + u"\\short"));
  EXPECT_FALSE(finder.next(&found));
}

TEST_F(PosixFileTest, DevicesAndPipes) {
  DiskFile device;
  ASSERT_TRUE(device.open(u"/dev/null", kOpenWriteOnly));
  EXPECT_TRUE(device.isCharOrPipe());
  ASSERT_EQ(mkfifo(system(u"fifo").c_str(), 0600), 0);
  DiskFile fifo;
  // Read and write, so that opening does not wait for another end.
  ASSERT_TRUE(fifo.open(folder.path(u"fifo").c_str(), kOpenReadWrite));
  EXPECT_TRUE(fifo.isCharOrPipe());
}

class PosixWriteRetryTest : public PosixFileTest {
 protected:
  void SetUp() override {
    PosixFileTest::SetUp();
    setUserInterface(&script);
  }
  // Says yes to the first `retries` questions and no from then on. With retries = 1, the first
  // question makes asked 1 and is accepted; the second makes it 2 and is refused.
  class Script : public RecordingInterface {
   public:
    bool askRetry(const char16_t* caption, const char16_t* text) override {
      // Called for its record of the text, which a test reads as retryText. Its answer is ignored.
      RecordingInterface::askRetry(caption, text);
      asked++;
      if (asked > retries) return false;
      // Runs before the answer is given, so the cause of the failure is already gone when the
      // write is repeated.
      if (onRetry) onRetry();
      return true;
    }
    int asked = 0;
    int retries = 0;
    void (*onRetry)() = nullptr;
  };
  Script script;
};

TEST_F(PosixWriteRetryTest, AFullDeviceAsksAndCancelRaises) {
  DiskFile full;
  // On Linux this device fails each write as if the disk were full.
  ASSERT_TRUE(full.open(u"/dev/full", kOpenWriteOnly));
  script.retries = 1;
  bool raised = false;
  try {
    full.write("bytes", 5);
  } catch (VEK_EXIT code) {
    raised = true;
    EXPECT_EQ(code, ExitWriteError);
  }
  EXPECT_TRUE(raised);
  // One question for the first failure, answered with Retry, and one for the repeated write, which
  // is cancelled and raises the exit code.
  EXPECT_EQ(script.asked, 2);
  EXPECT_EQ(script.retryText, u"在文件 /dev/full 中写入错误。磁盘可能已满");
  EXPECT_EQ(errorState.code, ExitWriteError);
}

// Kept outside the test because onRetry is a plain function pointer and cannot carry any state
// with it.
rlimit savedLimit;

void liftFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &savedLimit); }

// A write that stops part of the way (here at a file-size limit) is
// answered with Retry once the space is there: the retry starts over where
// the failed call started, so nothing is written twice.
TEST_F(PosixWriteRetryTest, RetryRewritesThePartThatWasWritten) {
  const std::string block(150, 'b');
  DiskFile file;
  ASSERT_TRUE(file.create(folder.path(u"limited.bin").c_str(), kCreateShareRead));
  ASSERT_TRUE(file.write("head", 4));

  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
  rlimit limit = savedLimit;
  // With 4 bytes already in the file, 96 of the block's 150 still fit. Only the soft limit is
  // lowered, so an unprivileged process may raise it again.
  limit.rlim_cur = 100;
  struct sigaction ignore = {};
  // By default this signal ends the process. When it is ignored, a write at the limit fails with
  // an error instead.
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &saved), 0);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  script.retries = 1;
  script.onRetry = liftFileSizeLimit;
  const bool written = file.write(block.data(), block.size());
  // Lifted here too in case no retry took place, and ahead of the checks, since the limit holds
  // for any file the process writes.
  liftFileSizeLimit();
  sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_TRUE(written);
  EXPECT_EQ(script.asked, 1);
  // 4 + 150. A retry that wrote the whole block after the 96 bytes already stored would give 250.
  EXPECT_EQ(file.length(), 154);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.contents(u"limited.bin"), "head" + block);
  // A failure that a retry has overcome leaves no error code behind.
  EXPECT_EQ(errorState.code, ExitSuccess);
}

}  // namespace

}  // namespace vek
