#include "app/installer_command.h"

#include <gtest/gtest.h>

#include <string>

#include "../base/show_wide.h"

namespace vek {

namespace {

struct SplitCase {
  bool slashStartsParameters;
  const char16_t* command;
  const char16_t* file;
  const char16_t* parameters;  // null: none
};

class InstallerCommandTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(InstallerCommandTest, SplitsProgramFromParameters) {
  std::u16string command = GetParam().command;
  const InstallerCommand split = splitInstallerCommand(command.data(), GetParam().slashStartsParameters);
  EXPECT_EQ(std::u16string(split.file), GetParam().file) << show(GetParam().command);
  if (GetParam().parameters == nullptr) {
    EXPECT_EQ(split.parameters, nullptr);
  } else {
    ASSERT_NE(split.parameters, nullptr);
    EXPECT_EQ(std::u16string(split.parameters), GetParam().parameters);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, InstallerCommandTest,
    ::testing::Values(SplitCase{true, u"setup.exe", u"setup.exe", nullptr},
                      SplitCase{true, u"setup.exe /S", u"setup.exe", u"/S"},
                      // The closing quote turns into the cut, so the blank
                      // after it stays with the parameters.
                      SplitCase{true, u"\"C:\\My App\\setup.exe\" /S", u"C:\\My App\\setup.exe", u" /S"},
                      SplitCase{true, u"\"C:\\My App\\setup.exe\"", u"C:\\My App\\setup.exe", u""},
                      SplitCase{true, u"\"C:\\My App\\setup.exe /S", u"C:\\My App\\setup.exe /S", nullptr},
                      // A "/" right after a character starts the parameters
                      // without cutting the program text.
                      SplitCase{true, u"setup.exe/S", u"setup.exe/S", u"/S"},
                      SplitCase{true, u"setup.exe  -a -b", u"setup.exe", u" -a -b"},
                      SplitCase{true, u"setup.exe ", u"setup.exe", u""},
                      SplitCase{true, u"a\"b c\"d e", u"a\"b c", u"d e"},
                      // Where "/" separates folders it is part of the program.
                      SplitCase{false, u"./install.sh", u"./install.sh", nullptr},
                      SplitCase{false, u"bin/setup --quiet", u"bin/setup", u"--quiet"},
                      SplitCase{false, u"\"/opt/my app/setup\" -q", u"/opt/my app/setup", u" -q"}));

}  // namespace

}  // namespace vek
