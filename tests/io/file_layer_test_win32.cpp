/*
 * Checks the file layer's behaviour on Windows: the NUL device, attributes, names with a final dot
 * or space, locked ranges and creation times. The tests call Win32 directly to set up a situation,
 * such as a lock held through a second handle, and then work through the layer. In the write test
 * the scripted interface releases that lock while it answers the retry question. Tests that Wine
 * cannot satisfy skip themselves first.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "file_test_fixture.h"
#include "io/disk_file.h"
#include "io/file_finder.h"
#include "io/file_system.h"

namespace vek {

namespace {

// The result points into `s` and is valid only as long as that string lives unchanged. On Windows
// both character types are 16 bits wide.
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// Wine neither enforces byte-range locks on reads and writes nor keeps
// creation times; the tests of those run on Windows only.
bool underWine() {
  // Wine's own ntdll exports this function and that of Windows does not.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class WindowsFileTest : public FileTest {};

TEST_F(WindowsFileTest, NulIsACharacterDevice) {
  DiskFile device;
  ASSERT_TRUE(device.open(u"NUL", kOpenWriteOnly));
  EXPECT_TRUE(device.isCharOrPipe());
  EXPECT_TRUE(device.write("gone", 4));
}

TEST_F(WindowsFileTest, AttributesRoundTrip) {
  folder.makeFile(u"f", "x");
  const std::u16string path = folder.path(u"f");
  const uint32_t wanted = kAttrHidden | kAttrReadOnly | kAttrArchive;
  EXPECT_TRUE(setAttributes(path.c_str(), wanted));
  // The masks leave just hidden and read-only to compare, so other bits may differ without failing
  // the test.
  EXPECT_EQ(getAttributes(path.c_str()) & (kAttrHidden | kAttrReadOnly), kAttrHidden | kAttrReadOnly);
  FoundFile found;
  ASSERT_TRUE(findOne(path.c_str(), &found));
  EXPECT_EQ(found.attributes & (kAttrHidden | kAttrReadOnly), kAttrHidden | kAttrReadOnly);
  EXPECT_TRUE(clearAttributes(path.c_str()));
  EXPECT_EQ(getAttributes(path.c_str()) & (kAttrHidden | kAttrReadOnly), 0u);
}

// Relative names that end in a dot or space reach the long form through the
// current directory.
TEST_F(WindowsFileTest, RelativeNamesKeepAFinalDotOrSpace) {
  wchar_t saved[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(wide(folder.path())));
  // The outcomes are stored and checked after the current directory is restored. A failing ASSERT
  // in between would leave the process inside the temporary folder, which Windows then refuses to
  // remove.
  bool created = false;
  bool createdFolder = false;
  {
    DiskFile file;
    created = file.create(u"rel.", kCreateShareRead) && file.close();
    // Win32 normally drops a final space or dot from a name, so "folder " would otherwise become
    // "folder".
    createdFolder = createDirectory(u".\\folder ", false, 0) == DirectoryCreated;
  }
  SetCurrentDirectoryW(saved);
  EXPECT_TRUE(created);
  EXPECT_TRUE(createdFolder);
  FoundFile found;
  ASSERT_TRUE(findOne(folder.path(u"rel.").c_str(), &found));
  EXPECT_FALSE(found.isDirectory);
  ASSERT_TRUE(findOne(folder.path(u"folder ").c_str(), &found));
  EXPECT_TRUE(found.isDirectory);
}

// A write into a range another handle has locked fails; Retry after the lock
// is gone writes the whole block.
HANDLE lockHolder = INVALID_HANDLE_VALUE;

// The range must be exactly the one given to LockFile(); Windows does not release part of a lock.
void releaseLock() { UnlockFile(lockHolder, 0, 0, 1000, 0); }

class RetryOnce : public RecordingInterface {
 public:
  bool askRetry(const char16_t* caption, const char16_t* text) override {
    RecordingInterface::askRetry(caption, text);
    asked++;
    // Happens before the answer is returned, so the repeated write finds the range free. A second
    // failure would be cancelled.
    releaseLock();
    return asked == 1;
  }
  int asked = 0;
};

TEST_F(WindowsFileTest, RetryAfterALockedRangeIsReleased) {
  if (underWine()) GTEST_SKIP() << "Wine cannot show this";
  RetryOnce script;
  setUserInterface(&script);
  const std::u16string path = folder.path(u"locked.bin");
  DiskFile file;
  ASSERT_TRUE(file.create(path.c_str(), kCreateShareRead));
  // This handle must share writing, because `file` already has the path open for it.
  lockHolder = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lockHolder, INVALID_HANDLE_VALUE);
  // Covers bytes 0 to 999, more than the 300 to be written. A lock may reach past the end of the
  // file, which is still empty here.
  ASSERT_TRUE(LockFile(lockHolder, 0, 0, 1000, 0));
  const std::string block(300, 'w');
  const bool written = file.write(block.data(), block.size());
  CloseHandle(lockHolder);
  EXPECT_TRUE(written);
  EXPECT_EQ(script.asked, 1);
  EXPECT_EQ(file.length(), 300);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.contents(u"locked.bin"), block);
}

// A large read that runs into a locked range is cut to 32768 bytes, which
// still get through.
TEST_F(WindowsFileTest, ALargeReadIntoALockedRangeGetsWhatComesBefore) {
  if (underWine()) GTEST_SKIP() << "Wine cannot show this";
  folder.makeFile(u"big.bin", std::string(100000, 'r'));
  const std::u16string path = folder.path(u"big.bin");
  const HANDLE holder = CreateFileW(wide(path), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // Locks bytes 40000 to 49999. The 65536 bytes asked for below run into them, while the first
  // 32768 end before the lock starts.
  ASSERT_TRUE(LockFile(holder, 40000, 0, 10000, 0));
  DiskFile file;
  // The holder has write access, so this open must share writing to succeed.
  ASSERT_TRUE(file.open(path.c_str(), kOpenShareWrite));
  std::vector<char> buffer(65536);
  EXPECT_EQ(file.read(buffer.data(), buffer.size()), 32768);
  UnlockFile(holder, 40000, 0, 10000, 0);
  CloseHandle(holder);
}

TEST_F(WindowsFileTest, CreationTimesRoundTrip) {
  if (underWine()) GTEST_SKIP() << "Wine cannot show this";
  TimeStamp created;
  // The value does not end in zeros, so a loss of 100 ns precision would show.
  created.setWindows(131000000001111111ULL);
  TimeStamp modified;
  modified.setWindows(133444736001234567ULL);
  DiskFile file;
  ASSERT_TRUE(file.create(folder.path(u"f").c_str(), kCreateShareRead));
  file.setTimes(modified, created, TimeStamp());
  EXPECT_TRUE(file.close());
  folder.makeFolder(u"d");
  // A folder's creation time is set by name, with the other two times left unset.
  setTimesByName(folder.path(u"d").c_str(), TimeStamp(), created, TimeStamp());
  FoundFile found;
  ASSERT_TRUE(findOne(folder.path(u"f").c_str(), &found));
  EXPECT_EQ(found.ctime.value(), created.value());
  EXPECT_EQ(found.mtime.value(), modified.value());
  ASSERT_TRUE(findOne(folder.path(u"d").c_str(), &found));
  EXPECT_EQ(found.ctime.value(), created.value());
}

}  // namespace

}  // namespace vek
