/*
 * Checks which command line switches are recognized and what they change. parseSwitches writes its
 * results into the shared sfx state, and the table compares five of its fields after each line.
 * Passwords and overlong destinations have tests of their own, as they need more than a plain
 * field comparison.
 */
#include "app/switches.h"

#include "app_fixture.h"

namespace vek {

namespace {

struct SwitchCase {
  const char16_t* commandLine;
  const char16_t* destOverride;
  const char16_t* setupArgs;
  int silentMode;
  bool silentFromCmdLine;
  bool elevated;
};

class SwitchesTest : public AppTest, public ::testing::WithParamInterface<SwitchCase> {};

// All five fields are compared each time, so a case also fails if a switch changes a field that
// belongs to another one. The expected zeros and empty texts rely on sfx being in its initial
// state before the parse.
TEST_P(SwitchesTest, AppliesTheSwitchTable) {
  const SwitchCase& c = GetParam();
  parseSwitches(c.commandLine);
  EXPECT_EQ(text(sfx.destOverride), text(c.destOverride));
  EXPECT_EQ(text(sfx.setupArgs), text(c.setupArgs));
  EXPECT_EQ(sfx.silentMode, c.silentMode);
  EXPECT_EQ(sfx.silentFromCmdLine, c.silentFromCmdLine);
  EXPECT_EQ(sfx.elevated, c.elevated);
}

// Letters match in either case, after a dash or a slash. Text after -s1 is tolerated, yet -s3 does
// not count as silent, and -el must stand alone. -sp carries setup arguments and must not be taken
// for -s. A repeated -d replaces the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchesTest,
    ::testing::Values(
        SwitchCase{u"sfx.exe", u"", u"", 0, false, false},
        SwitchCase{u"sfx.exe -S", u"", u"", 1, true, false},
        SwitchCase{u"sfx.exe /s1", u"", u"", 1, true, false},
        SwitchCase{u"sfx.exe -s1x", u"", u"", 1, true, false},
        SwitchCase{u"sfx.exe -s2", u"", u"", 2, true, false},
        SwitchCase{u"sfx.exe /S2", u"", u"", 2, true, false},
        SwitchCase{u"sfx.exe -s3", u"", u"", 0, false, false},
        SwitchCase{u"sfx.exe -sp/q", u"", u"/q", 0, false, false},
        SwitchCase{u"sfx.exe -s2 -sp\"/a /b\"", u"", u"/a /b", 2, true, false},
        SwitchCase{u"sfx.exe -el", u"", u"", 0, false, true},
        SwitchCase{u"sfx.exe /EL", u"", u"", 0, false, true},
        SwitchCase{u"sfx.exe -elx", u"", u"", 0, false, false},
        SwitchCase{u"sfx.exe -e", u"", u"", 0, false, false},
        SwitchCase{u"sfx.exe -d\"C:\\My Folder\"", u"C:\\My Folder", u"", 0, false, false},
        SwitchCase{u"sfx.exe \"-dC:\\My Folder\"", u"C:\\My Folder", u"", 0, false, false},
        SwitchCase{u"sfx.exe -dC:\\a -dD:\\b", u"D:\\b", u"", 0, false, false},
        // The program name is never a switch, and plain words are ignored.
        SwitchCase{u"-s2 word -x", u"", u"", 0, false, false},
        SwitchCase{u"\"C:\\Program Files\\sfx.exe\" -s", u"", u"", 1, true, false}));

TEST_F(AppTest, PasswordSwitchFillsTheProtectedStore) {
  parseSwitches(u"sfx.exe -pSecret");
  ASSERT_TRUE(sfx.knownPassword.isSet());
  char16_t plain[128];
  sfx.knownPassword.getText(plain, 128);
  EXPECT_EQ(text(plain), u"Secret");

  // A -p without text clears the password stored by the first call.
  parseSwitches(u"sfx.exe -p");
  EXPECT_FALSE(sfx.knownPassword.isSet());
}

TEST_F(AppTest, LongDestinationIsCutToThePathBuffer) {
  std::u16string line = u"sfx.exe -d" + std::u16string(1500, u'a');
  parseSwitches(line.c_str());
  // The parameter itself is cut at 1023 characters, the switch letters included.
  EXPECT_EQ(text(sfx.destOverride), std::u16string(1021, u'a'));
}

}  // namespace

}  // namespace vek
