#include "app/installer_command.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

struct SplitCase {
  const char16_t* command;
  const char16_t* file;
  const char16_t* parameters;  // null: none
};

class InstallerCommandTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(InstallerCommandTest, SplitsProgramFromParameters) {
  std::u16string command = GetParam().command;
  const InstallerCommand split = splitInstallerCommand(command.data());
  EXPECT_EQ(std::u16string(split.file), GetParam().file);
  if (GetParam().parameters == nullptr) {
    EXPECT_EQ(split.parameters, nullptr);
  } else {
    ASSERT_NE(split.parameters, nullptr);
    EXPECT_EQ(std::u16string(split.parameters), GetParam().parameters);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, InstallerCommandTest,
    ::testing::Values(SplitCase{u"setup.exe", u"setup.exe", nullptr},
                      SplitCase{u"setup.exe /S", u"setup.exe", u"/S"},
                      // The closing quote turns into the cut, so the blank
                      // after it stays with the parameters.
                      SplitCase{u"\"C:\\My App\\setup.exe\" /S", u"C:\\My App\\setup.exe", u" /S"},
                      SplitCase{u"\"C:\\My App\\setup.exe\"", u"C:\\My App\\setup.exe", u""},
                      SplitCase{u"\"C:\\My App\\setup.exe /S", u"C:\\My App\\setup.exe /S", nullptr},
                      // A "/" right after a character starts the parameters
                      // without cutting the program text.
                      SplitCase{u"setup.exe/S", u"setup.exe/S", u"/S"},
                      SplitCase{u"setup.exe  -a -b", u"setup.exe", u" -a -b"},
                      SplitCase{u"setup.exe ", u"setup.exe", u""},
                      SplitCase{u"a\"b c\"d e", u"a\"b c", u"d e"}));

}  // namespace

}  // namespace vek
