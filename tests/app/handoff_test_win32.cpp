#include <windows.h>

#include <cstring>

#include "app/handoff.h"
#include "app_fixture.h"
#include "base/wide_text.h"

namespace vek {

namespace {

class HandoffTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    unsetEnvironment(u"sfxcmd");
    unsetEnvironment(u"sfxpar");
  }
};

TEST_F(HandoffTest, WithoutAParentNothingIsPublished) {
  receiveHandoff();
  std::u16string value;
  EXPECT_FALSE(readEnvironment(u"sfxcmd", value));
  EXPECT_FALSE(readEnvironment(u"sfxpar", value));
}

TEST_F(HandoffTest, ReadsTheParentBlockAndConfirmsIt) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(HandoffBlock),
                                      reinterpret_cast<const wchar_t*>(kHandoffMappingName));
  ASSERT_NE(mapping, nullptr);
  auto* block = static_cast<HandoffBlock*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(block, nullptr);
  copyBounded(block->parentCommandLine, u"\"C:\\p\\sfx.exe\" -s2 -dD:\\x", 8192);
  copyBounded(block->desktopFolder, u"C:\\Users\\u\\Desktop", 2048);
  // A hostile parent may leave a field without a terminator.
  for (char16_t& c : block->startupFolder) c = u'x';

  receiveHandoff();

  EXPECT_EQ(block->handshake, 1);
  EXPECT_EQ(text(sfx.handoff.desktopFolder), u"C:\\Users\\u\\Desktop");
  EXPECT_EQ(text(sfx.handoff.startupFolder), std::u16string(2047, u'x'));
  std::u16string value;
  ASSERT_TRUE(readEnvironment(u"sfxcmd", value));
  EXPECT_EQ(value, u"\"C:\\p\\sfx.exe\" -s2 -dD:\\x");
  ASSERT_TRUE(readEnvironment(u"sfxpar", value));
  EXPECT_EQ(value, u"-s2 -dD:\\x");
  UnmapViewOfFile(block);
  CloseHandle(mapping);
}

}  // namespace

}  // namespace vek
