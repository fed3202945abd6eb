/*
 * Runs DiskFile against real files and checks what it returns, which errors it raises or records,
 * and what is left on disk. The fixtures build on FileTest: its folder prepares and inspects files
 * without going through the DiskFile object being tested, and its ui collects message lines.
 * Parameterised fixtures run one body over a table of cases. Braces around a DiskFile are part of
 * a test, since the destructor runs at the closing one and the checks after it look at its effect.
 * The read-ahead tests compare the file with a position and bytes they track themselves.
 */
#include "io/disk_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "file_test_fixture.h"
#include "io/file_finder.h"
#include "io/file_system.h"

namespace vek {

namespace {

// Bytes 0, 1, 2, ... so that every position tells which byte sits there.
std::string countedBytes(size_t size) {
  std::string bytes(size, '\0');
  // The period of 251 does not divide the usual buffer sizes, so a read that is off by a whole
  // buffer still shows: 4096 % 251 is 80, not 0.
  for (size_t i = 0; i < size; i++) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// Answers the write-retry prompt from a script: Retry `retries` times, then
// Cancel; `onRetry` runs before each Retry answer.
class RetryScript : public RecordingInterface {
 public:
  bool askRetry(const char16_t* caption, const char16_t* text) override {
    // The base class records the caption and text, which the tests read back; its own answer is
    // ignored.
    RecordingInterface::askRetry(caption, text);
    asked++;
    // The final Cancel is counted too: with retries at 2 the answers are true, true, false and
    // asked ends at 3.
    if (asked > retries) return false;
    if (onRetry) onRetry();
    return true;
  }
  int retries = 0;
  int asked = 0;
  void (*onRetry)() = nullptr;
};

class DiskFileTest : public FileTest {
 protected:
  std::u16string name(const char16_t* relative) { return folder.path(relative); }
};

struct LifetimeCase {
  const char* label;
  bool create;    // made by create, else an existing file opened
  bool close;     // closed explicitly before the owner goes
  bool reopen;    // opened again with open after the close
  // Whether the file is expected on disk once its DiskFile is gone.
  bool survives;
};

class DiskFileLifetimeTest : public DiskFileTest,
                             public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(DiskFileLifetimeTest, OnlyACreatedFileLeftOpenIsDeleted) {
  const LifetimeCase& c = GetParam();
  const std::u16string path = name(u"f.bin");
  // The create cases start with no file, so whatever is found at the end came from DiskFile.
  if (!c.create) folder.makeFile(u"f.bin", "old");
  {
    DiskFile file;
    ASSERT_TRUE(c.create ? file.create(path.c_str(), kCreateShareRead) : file.open(path.c_str()));
    if (c.create) {
      EXPECT_TRUE(file.write("data", 4));
    }
    if (c.close) {
      EXPECT_TRUE(file.close());
    }
    if (c.reopen) {
      // Opening again makes the object the user of an existing file, although it created that file
      // earlier, so its destructor must leave the file alone.
      ASSERT_TRUE(file.open(path.c_str()));
    }
  }
  EXPECT_EQ(folder.isFile(u"f.bin"), c.survives);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskFileLifetimeTest,
    ::testing::Values(LifetimeCase{"CreatedAndDropped", true, false, false, false},
                      LifetimeCase{"CreatedAndClosed", true, true, false, true},
                      LifetimeCase{"CreatedClosedReopened", true, true, true, true},
                      LifetimeCase{"OpenedAndDropped", false, false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DiskFileTest, AnEntryInterruptedByARaisedErrorLeavesNoPartialFile) {
  const std::u16string path = name(u"partial.bin");
  bool raised = false;
  try {
    DiskFile output;
    ASSERT_TRUE(output.create(path.c_str(), kCreateWriteOnly | kCreateShareRead));
    output.write("half of it", 10);
    // The throw unwinds the stack and destroys output while it is still open, and that destructor
    // deletes the half-written file.
    raiseError(ExitDataError);
  } catch (VEK_EXIT) {
    raised = true;
  }
  // Without this check the test would also pass if nothing were thrown, because leaving the block
  // normally deletes the file as well.
  EXPECT_TRUE(raised);
  EXPECT_FALSE(folder.exists(u"partial.bin"));
}

TEST_F(DiskFileTest, CloseAndDeleteRemovesAnOpenedFile) {
  folder.makeFile(u"old.bin", "old");
  DiskFile file;
  ASSERT_TRUE(file.open(name(u"old.bin").c_str()));
  // Unlike the destructor, this call deletes a file that was merely opened.
  EXPECT_TRUE(file.closeAndDelete());
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(folder.exists(u"old.bin"));
}

TEST_F(DiskFileTest, WritesReadsAndMeasures) {
  const std::string bytes = countedBytes(1000);
  DiskFile file;
  ASSERT_TRUE(file.create(name(u"data.bin").c_str(), kCreateShareRead));
  EXPECT_EQ(file.createFlags(), kCreateShareRead);
  EXPECT_FALSE(file.written());
  EXPECT_TRUE(file.write(bytes.data(), 600));
  EXPECT_TRUE(file.write(bytes.data() + 600, 400));
  EXPECT_TRUE(file.written());
  EXPECT_EQ(file.tell(), 1000);
  EXPECT_EQ(file.length(), 1000);
  // The writes left the position at 1000, the end, so reading back needs a rewind.
  file.seek(0, SeekBegin);
  std::vector<char> back(4000);
  // A request for 4000 bytes returns the 1000 that exist; a short count is no error, and the next
  // read at the end returns 0.
  EXPECT_EQ(file.read(back.data(), back.size()), 1000);
  EXPECT_EQ(std::string(back.data(), 1000), bytes);
  EXPECT_EQ(file.read(back.data(), back.size()), 0);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.contents(u"data.bin"), bytes);

  // The same object is used again: opening must clear the create flags left over from the first
  // half.
  ASSERT_TRUE(file.open(name(u"data.bin").c_str()));
  EXPECT_EQ(file.createFlags(), kNotCreated);
  EXPECT_FALSE(file.createdHere());
  EXPECT_EQ(file.name(), name(u"data.bin"));
}

struct SeekCase {
  int64_t start;
  int64_t offset;
  SeekOrigin origin;
  int64_t position;
};

class DiskFileSeekTest : public DiskFileTest, public ::testing::WithParamInterface<SeekCase> {};

// On a 100-byte file of counted bytes: the byte read after the seek is the
// one at the position, and a position past the end reads the end.
TEST_P(DiskFileSeekTest, ReachesThePosition) {
  const SeekCase& c = GetParam();
  folder.makeFile(u"100.bin", countedBytes(100));
  DiskFile file;
  ASSERT_TRUE(file.open(name(u"100.bin").c_str()));
  // The first seek gives SeekCurrent its base: from 50, an offset of -5 leads to 45. The SeekEnd
  // and SeekBegin cases do not depend on it.
  file.seek(c.start, SeekBegin);
  file.seek(c.offset, c.origin);
  EXPECT_EQ(file.tell(), c.position);
  char byte = 0;
  if (c.position < 100) {
    ASSERT_EQ(file.read(&byte, 1), 1);
    EXPECT_EQ(byte, static_cast<char>(c.position));
  } else {
    EXPECT_EQ(file.read(&byte, 1), 0);
  }
  // Seeking to 120 or 1000 moves only the position; the file does not grow until something is
  // written there.
  EXPECT_EQ(file.length(), 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskFileSeekTest,
                         ::testing::Values(SeekCase{0, -10, SeekEnd, 90},
                                           SeekCase{0, 0, SeekEnd, 100},
                                           SeekCase{0, 20, SeekEnd, 120},
                                           SeekCase{50, -5, SeekCurrent, 45},
                                           SeekCase{50, 7, SeekCurrent, 57},
                                           SeekCase{50, -50, SeekCurrent, 0},
                                           SeekCase{0, 30, SeekBegin, 30},
                                           SeekCase{0, 1000, SeekBegin, 1000}));

TEST_F(DiskFileTest, SeekBeforeTheStartFailsAndRaisesWithoutAMessage) {
  folder.makeFile(u"100.bin", countedBytes(100));
  DiskFile file;
  ASSERT_TRUE(file.open(name(u"100.bin").c_str()));
  // From 40 in a file of 100 bytes, each of the three attempts below aims at -1, one for each
  // origin: -1, 100 - 101 and 40 - 41. A refused seek has to leave the position at 40.
  file.seek(40, SeekBegin);
  EXPECT_FALSE(file.trySeek(-1, SeekBegin));
  EXPECT_FALSE(file.trySeek(-101, SeekEnd));
  EXPECT_FALSE(file.trySeek(-41, SeekCurrent));
  EXPECT_EQ(file.tell(), 40);
  EXPECT_EQ(errorState.code, ExitSuccess);

  bool raised = false;
  try {
    // seek() turns the same failure into a raised fatal error: 100 - 200 is before the start. The
    // error code is set, but no message line is shown.
    file.seek(-200, SeekEnd);
  } catch (VEK_EXIT code) {
    raised = true;
    EXPECT_EQ(code, ExitFatalError);
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(errorState.code, ExitFatalError);
  EXPECT_TRUE(ui.lines.empty());
}

TEST_F(DiskFileTest, SeekAndTellOnAClosedFile) {
  DiskFile file;
  // Without an open file both forms of seek are accepted quietly, even with an offset that would
  // lie before the start. tell() has no position to give, so it returns -1 or raises, depending on
  // whether errors are reported.
  EXPECT_TRUE(file.trySeek(10, SeekBegin));
  file.seek(-10, SeekEnd);
  file.setReportErrors(false);
  EXPECT_EQ(file.tell(), -1);
  EXPECT_EQ(errorState.code, ExitSuccess);
  file.setReportErrors(true);
  EXPECT_THROW(file.tell(), VEK_EXIT);
}

TEST_F(DiskFileTest, WritingPastTheEndFillsTheGapWithZeros) {
  folder.makeFile(u"gap.bin", countedBytes(100));
  DiskFile file;
  ASSERT_TRUE(file.open(name(u"gap.bin").c_str(), kOpenReadWrite));
  // The seek leaves a gap of 900 bytes between the old end at 100 and the new position; the write
  // then brings the length to 1003.
  file.seek(1000, SeekBegin);
  EXPECT_TRUE(file.write("end", 3));
  EXPECT_EQ(file.length(), 1003);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.contents(u"gap.bin"), countedBytes(100) + std::string(900, '\0') + "end");
}

class DiskFileTruncateTest : public DiskFileTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(DiskFileTruncateTest, SetsTheLengthAndRewinds) {
  const int64_t size = GetParam();
  DiskFile file;
  ASSERT_TRUE(file.create(name(u"sized.bin").c_str(), kCreateShareRead));
  ASSERT_TRUE(file.write(countedBytes(100).data(), 100));
  file.truncateAndRewind(size);
  EXPECT_EQ(file.tell(), 0);
  EXPECT_EQ(file.length(), size);
  EXPECT_TRUE(file.close());
  // The substring covers shrinking and the resize covers growing: 40 keeps the first 40 bytes,
  // while 300 keeps all 100 and adds 200 zeros.
  std::string expected = countedBytes(100).substr(0, static_cast<size_t>(size));
  expected.resize(static_cast<size_t>(size), '\0');
  EXPECT_EQ(folder.contents(u"sized.bin"), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DiskFileTruncateTest, ::testing::Values(0, 40, 100, 300));

TEST_F(DiskFileTest, OpenOfAMissingFileTellsItIsNotFound) {
  DiskFile file;
  EXPECT_FALSE(file.open(name(u"missing.bin").c_str()));
  EXPECT_EQ(file.lastError(), DiskFileNotFound);
  EXPECT_TRUE(ui.lines.empty());
  // A later failure for another cause does not keep the old answer.
  folder.makeFolder(u"folder");
  EXPECT_FALSE(file.open(name(u"folder").c_str()));
  // The failed open leaves DiskFileOk here, so success has to be read from the return value and
  // not from lastError().
  EXPECT_EQ(file.lastError(), DiskFileOk);
}

TEST_F(DiskFileTest, ReportedOpenAndCreateFailures) {
  const std::u16string missing = name(u"missing.bin");
  DiskFile file;
  EXPECT_FALSE(file.openWithReport(missing.c_str()));
  EXPECT_EQ(errorState.code, ExitOpenError);
  // The parent folder does not exist, so creation fails. Both reporting calls return false instead
  // of raising, and each adds one line to the ui.
  const std::u16string nowhere = name(u"no folder\\new.bin");
  EXPECT_FALSE(file.createWithReport(nowhere.c_str(), kCreateWriteOnly));
  EXPECT_EQ(errorState.code, ExitCreateError);
  ASSERT_EQ(ui.lines.size(), 2u);
  EXPECT_EQ(ui.lines[0], u"无法打开 " + missing);
  EXPECT_EQ(ui.lines[1], u"无法创建 " + nowhere);
}

TEST_F(DiskFileTest, NamesLongerThanThePathBufferAreRefused) {
  // Short components, so that only the whole length is too much; a name cut
  // to the buffer would still name something here.
  folder.makeFolder(u"d");
  std::u16string path = folder.path();
  while (path.size() < 2100) path += u"\\d\\..";
  // Every added step goes into d and back out, so the whole path still leads to f.bin directly in
  // the test folder.
  path += u"\\f.bin";
  DiskFile file;
  EXPECT_FALSE(file.create(path.c_str(), kCreateShareRead));
  EXPECT_FALSE(file.open(path.c_str()));
  // The folder is listed to show that neither call made a file under a shortened name: d must be
  // the only entry.
  FileFinder finder;
  finder.setPattern(folder.path(u"*").c_str());
  FoundFile found;
  ASSERT_TRUE(finder.next(&found));
  EXPECT_EQ(found.name, folder.path(u"d"));
  EXPECT_FALSE(finder.next(&found));
}

TEST_F(DiskFileTest, AReadErrorIsRaisedOrReturned) {
  folder.makeFile(u"w.bin", "bytes");
  const std::u16string path = name(u"w.bin");
  DiskFile file;
  // A handle opened only for writing makes every read fail, which gives a dependable read error.
  ASSERT_TRUE(file.open(path.c_str(), kOpenWriteOnly));
  char buffer[8];
  file.setReportErrors(false);
  // With reporting off the failure is told by -1 and lastError() alone; the error code and the ui
  // stay untouched.
  EXPECT_EQ(file.read(buffer, sizeof buffer), -1);
  EXPECT_EQ(file.lastError(), DiskFileReadFailed);
  EXPECT_EQ(errorState.code, ExitSuccess);
  EXPECT_TRUE(ui.lines.empty());

  file.setReportErrors(true);
  bool raised = false;
  try {
    file.read(buffer, sizeof buffer);
  } catch (VEK_EXIT code) {
    raised = true;
    EXPECT_EQ(code, ExitFatalError);
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(errorState.code, ExitFatalError);
  ASSERT_EQ(ui.lines.size(), 1u);
  EXPECT_EQ(ui.lines[0], u"在文件 " + path + u" 中读取错误");
}

struct WriteFailureCase {
  const char* label;
  bool reportErrors;
  int retries;
  // How many prompts are expected, counting the one answered with Cancel.
  int asked;
};

class DiskFileWriteFailureTest : public DiskFileTest,
                                 public ::testing::WithParamInterface<WriteFailureCase> {
 protected:
  void SetUp() override {
    DiskFileTest::SetUp();
    // Comes after the base SetUp, so that the script is the interface in force whatever the base
    // has set.
    setUserInterface(&script);
  }
  RetryScript script;
};

// A handle opened for reading refuses every write: each Retry writes again
// and fails again, until Cancel raises the write error.
TEST_P(DiskFileWriteFailureTest, AsksUntilCancel) {
  const WriteFailureCase& c = GetParam();
  script.retries = c.retries;
  folder.makeFile(u"ro.bin", "fixed");
  const std::u16string path = name(u"ro.bin");
  DiskFile file;
  ASSERT_TRUE(file.open(path.c_str()));
  file.setReportErrors(c.reportErrors);
  bool raised = false;
  bool result = true;
  try {
    result = file.write("more", 4);
  } catch (VEK_EXIT code) {
    raised = true;
    EXPECT_EQ(code, ExitWriteError);
  }
  EXPECT_EQ(script.asked, c.asked);
  // The flag is set by the attempt, not by its success: it is true although no byte reached the
  // file.
  EXPECT_TRUE(file.written());
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.contents(u"ro.bin"), "fixed");
  if (!c.reportErrors) {
    EXPECT_FALSE(raised);
    EXPECT_FALSE(result);
    EXPECT_EQ(errorState.code, ExitSuccess);
    return;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(errorState.code, ExitWriteError);
  EXPECT_EQ(script.retryCaption, u"错误");
  EXPECT_EQ(script.retryText, u"在文件 " + path + u" 中写入错误。磁盘可能已满");
  // The message line is added once, after Cancel, and not for each failed attempt: three prompts
  // still leave a single line.
  ASSERT_EQ(script.lines.size(), 1u);
  EXPECT_EQ(script.lines[0], script.retryText);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskFileWriteFailureTest,
                         ::testing::Values(WriteFailureCase{"Cancel", true, 0, 1},
                                           WriteFailureCase{"RetryTwiceThenCancel", true, 2, 3},
                                           WriteFailureCase{"NoReports", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DiskFileTest, AnEmptyWriteSucceedsWithoutTouchingTheFile) {
  folder.makeFile(u"ro.bin", "fixed");
  DiskFile file;
  ASSERT_TRUE(file.open(name(u"ro.bin").c_str()));
  // This handle refuses real writes, so success shows that a count of zero never gets as far as
  // the system; written() stays false for the same reason.
  EXPECT_TRUE(file.write("", 0));
  EXPECT_FALSE(file.written());
}

// Windows drops a final dot or space from a plain name: such a file is made
// through the long form, keeps its name, and its owner deletes that file and
// not the one without the dot.
class DiskFileTrailingCharTest : public DiskFileTest,
                                 public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(DiskFileTrailingCharTest, KeepsTheNameAndTouchesNoOtherFile) {
  const std::u16string base = GetParam();
  // The neighbour has the name without its last character, "dot" for "dot.", which is the file a
  // plain Windows path would reach.
  const std::u16string plain = base.substr(0, base.size() - 1);
  folder.makeFile(plain, "someone else's");
  {
    DiskFile file;
    ASSERT_TRUE(file.create(name(base.c_str()).c_str(), kCreateShareRead));
    EXPECT_TRUE(file.write("mine", 4));
    EXPECT_TRUE(file.close());
  }
  FoundFile found;
  ASSERT_TRUE(findOne(name(base.c_str()).c_str(), &found));
  EXPECT_EQ(found.name, name(base.c_str()));
  // The size tells the two files apart: "mine" has 4 bytes, the neighbour's text has 14.
  EXPECT_EQ(found.size, 4u);
  {
    DiskFile file;
    ASSERT_TRUE(file.open(name(base.c_str()).c_str()));
    char buffer[8];
    // The neighbour would fill all 8 bytes of the buffer, so 4 proves that the right file was
    // opened.
    EXPECT_EQ(file.read(buffer, sizeof buffer), 4);
  }
  {
    DiskFile dropped;
    // Creating replaces the file kept above, and dropping it unclosed deletes it, so the listing
    // below must show the neighbour alone.
    ASSERT_TRUE(dropped.create(name(base.c_str()).c_str(), kCreateWriteOnly));
  }
  // Listed rather than looked up: Wine's search takes a final dot in a name
  // as "no extension" and would show the file without it.
  FileFinder finder;
  finder.setPattern(name(u"*").c_str());
  ASSERT_TRUE(finder.next(&found));
  EXPECT_EQ(found.name, name(plain.c_str()));
  EXPECT_FALSE(finder.next(&found));
  EXPECT_EQ(folder.contents(plain), "someone else's");
}

INSTANTIATE_TEST_SUITE_P(Names, DiskFileTrailingCharTest, ::testing::Values(u"dot.", u"space "));

TEST_F(DiskFileTest, ARegularFileIsNoDeviceOrPipe) {
  DiskFile file;
  // The question is also allowed before a file is open, and the answer is then false.
  EXPECT_FALSE(file.isCharOrPipe());
  ASSERT_TRUE(file.create(name(u"plain.bin").c_str(), kCreateShareRead));
  EXPECT_FALSE(file.isCharOrPipe());
}

}  // namespace

// Reads and seeks of every size and kind on a file with read-ahead, against
// the position and bytes a plain file would give: small reads served from
// the held bytes, reads that cross their end, large reads that skip them,
// seeks inside and outside them, and the end of the file.
TEST_F(DiskFileTest, ReadAheadKeepsThePositionAndTheBytesOfAPlainFile) {
  constexpr int64_t kSize = 300000;
  const std::string bytes = countedBytes(kSize);
  folder.makeFile(u"big.bin", bytes);
  DiskFile file;
  // Read-ahead is switched on before the file is opened, as in the other read-ahead test.
  file.enableReadAhead();
  ASSERT_TRUE(file.open(name(u"big.bin").c_str()));
  int64_t expected = 0;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    // A fixed seed makes every run take the same steps, so a reported step number can be
    // reproduced. The unsigned product wraps by definition, and the low eight bits are dropped
    // because they repeat quickly in such a generator.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  std::vector<char> back(70000);
  for (int step = 0; step < 3000; step++) {
    switch (next(5)) {
      case 0:
      case 1: {
        const size_t sizes[] = {1, 7, 90, 4000, 40000, 70000};
        const size_t count = sizes[next(6)];
        const int64_t got = file.read(back.data(), count);
        // Limits the count to what is left, and to zero past the end: at position 300005 there are
        // -5 bytes left and the read must give 0.
        const int64_t want = std::max<int64_t>(0, std::min<int64_t>(count, kSize - expected));
        ASSERT_EQ(got, want) << "step " << step;
        if (got > 0) {
          ASSERT_EQ(std::string(back.data(), got), bytes.substr(expected, got)) << "step " << step;
        }
        expected += got;
        break;
      }
      case 2: {
        const auto offset = static_cast<int64_t>(next(2 * 70000)) - 70000;
        // A seek before the start would raise, so this step is skipped; the position is still
        // checked after the switch.
        if (expected + offset < 0) break;
        file.seek(offset, SeekCurrent);
        expected += offset;
        break;
      }
      case 3:
        // Reaches up to 9 bytes past the end, so that reads beyond the file come up as well.
        expected = next(kSize + 10);
        file.seek(expected, SeekBegin);
        break;
      default:
        expected = kSize - next(1000);
        // The offset from the end lies between -999 and 0, which keeps these seeks near the end,
        // where reads come back short.
        file.seek(expected - kSize, SeekEnd);
        break;
    }
    ASSERT_EQ(file.tell(), expected) << "step " << step;
  }
  // Asking for the length must not move the position, hence the tell() check after it.
  EXPECT_EQ(file.length(), kSize);
  EXPECT_EQ(file.tell(), expected);
}

// Writing and truncating after bytes were read ahead work at the position
// the caller knows, not where the system's read-ahead left the file.
TEST_F(DiskFileTest, WritesAfterReadAheadLandWhereTheCallerIs) {
  folder.makeFile(u"rw.bin", countedBytes(1000));
  DiskFile file;
  file.enableReadAhead();
  ASSERT_TRUE(file.open(name(u"rw.bin").c_str(), kOpenReadWrite));
  char two[2];
  ASSERT_EQ(file.read(two, 2), 2);
  // The caller has read two bytes, so the write has to replace bytes 2 and 3, even if the system's
  // position is further on. The next read must then give bytes 4 and 5.
  ASSERT_TRUE(file.write("xy", 2));
  EXPECT_EQ(file.tell(), 4);
  ASSERT_EQ(file.read(two, 2), 2);
  EXPECT_EQ(std::string(two, 2), countedBytes(6).substr(4));
  file.truncateAndRewind(5);
  EXPECT_EQ(file.tell(), 0);
  EXPECT_TRUE(file.close());
  // Five bytes remain after the truncation: 0, 1, x, y, 4.
  std::string want = countedBytes(5);
  want[2] = 'x';
  want[3] = 'y';
  EXPECT_EQ(folder.contents(u"rw.bin"), want);
}

}  // namespace vek
