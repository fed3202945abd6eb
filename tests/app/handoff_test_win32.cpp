#include <windows.h>

#include <cstring>
#include <string>

#include "app/handoff.h"
#include "app_fixture.h"
#include "base/wide_text.h"

namespace vek {

namespace {

// Set in the copy of this test program that the parent tests start: "take"
// when the parent holds the block it published, "refuse" when it does not.
constexpr char16_t kChildMode[] = u"VEK_HANDOFF_CHILD";

class HandoffTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    unsetEnvironment(u"sfxcmd");
    unsetEnvironment(u"sfxpar");
  }
};

// The section under its fixed name, as a parent or a squatter makes it.
struct Section {
  Section() {
    mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HandoffBlock),
                                 reinterpret_cast<const wchar_t*>(kHandoffMappingName));
    if (mapping != nullptr) block = static_cast<HandoffBlock*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  }
  ~Section() {
    if (block != nullptr) UnmapViewOfFile(block);
    if (mapping != nullptr) CloseHandle(mapping);
  }
  HANDLE mapping = nullptr;
  HandoffBlock* block = nullptr;
};

void fillBlock(HandoffBlock& block) {
  std::memset(&block, 0, sizeof block);
  copyBounded(block.parentCommandLine, u"\"C:\\p\\sfx.exe\" -s2 -dD:\\x", 8192);
  copyBounded(block.desktopFolder, u"C:\\Users\\u\\Desktop", 2048);
  // Fields are read as if a hostile writer had left them unterminated.
  for (char16_t& c : block.startupFolder) c = u'x';
}

// Runs the child test in a copy of this program and returns its exit code.
DWORD runChild(const wchar_t* mode) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=HandoffTest.ChildReceivesTheBlock";
  SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(kChildMode), mode);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                      &process);
  SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(kChildMode), nullptr);
  if (!started) return 255;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

bool isChild(std::u16string& mode) { return readEnvironment(kChildMode, mode); }

TEST_F(HandoffTest, ChildReceivesTheBlock) {
  std::u16string mode;
  if (!isChild(mode)) GTEST_SKIP() << "runs in the copy that the tests below start";
  receiveHandoff();
  std::u16string value;
  if (mode == u"refuse") {
    EXPECT_EQ(sfx.handoff.desktopFolder[0], 0);
    EXPECT_FALSE(readEnvironment(u"sfxcmd", value));
    return;
  }
  EXPECT_EQ(text(sfx.handoff.desktopFolder), u"C:\\Users\\u\\Desktop");
  EXPECT_EQ(text(sfx.handoff.startupFolder), std::u16string(2047, u'x'));
  ASSERT_TRUE(readEnvironment(u"sfxcmd", value));
  EXPECT_EQ(value, u"\"C:\\p\\sfx.exe\" -s2 -dD:\\x");
  ASSERT_TRUE(readEnvironment(u"sfxpar", value));
  EXPECT_EQ(value, u"-s2 -dD:\\x");
}

TEST_F(HandoffTest, WithoutASectionNothingIsPublished) {
  std::u16string mode;
  if (isChild(mode)) GTEST_SKIP();
  receiveHandoff();
  std::u16string value;
  EXPECT_FALSE(readEnvironment(u"sfxcmd", value));
  EXPECT_FALSE(readEnvironment(u"sfxpar", value));
}

TEST_F(HandoffTest, TheCopyOfTheParentTakesAndConfirmsTheBlock) {
  std::u16string mode;
  if (isChild(mode)) GTEST_SKIP();
  fillBlock(sfx.handoff);
  Section section;
  ASSERT_NE(section.block, nullptr);
  std::memcpy(section.block, &sfx.handoff, sizeof(HandoffBlock));
  EXPECT_EQ(runChild(L"take"), 0u);
  EXPECT_EQ(section.block->handshake, 1);
}

// A squatter made the section first: the parent wrote nothing into it and
// holds no block, so the copy must not take the squatter's.
TEST_F(HandoffTest, ASectionTheParentDidNotFillIsLeftAlone) {
  std::u16string mode;
  if (isChild(mode)) GTEST_SKIP();
  Section section;
  ASSERT_NE(section.block, nullptr);
  fillBlock(*section.block);
  EXPECT_EQ(runChild(L"refuse"), 0u);
  EXPECT_EQ(section.block->handshake, 0);
}

// Nor may a process that did not start this copy feed it.
TEST_F(HandoffTest, ABlockFromAProcessThatIsNotTheParentIsIgnored) {
  std::u16string mode;
  if (isChild(mode)) GTEST_SKIP();
  Section section;
  ASSERT_NE(section.block, nullptr);
  fillBlock(*section.block);
  receiveHandoff();
  std::u16string value;
  EXPECT_EQ(section.block->handshake, 0);
  EXPECT_FALSE(readEnvironment(u"sfxcmd", value));
}

}  // namespace

}  // namespace vek
