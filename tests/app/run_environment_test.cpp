/*
 * Checks what is published to the process environment: the command line, its parameters, the
 * module name and the start time. The cases call a publish function and read the variables back
 * with readEnvironment, while the time format is also tested directly on a buffer.
 */
#include "app/run_environment.h"

#include "app_fixture.h"

namespace vek {

namespace {

class PublishTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Environment variables outlast a single test, so a value left by an earlier case could hide
    // that nothing was set.
    unsetEnvironment(u"sfxcmd");
    unsetEnvironment(u"sfxpar");
  }
};

struct PublishCase {
  const char16_t* commandLine;
  const char16_t* sfxpar;  // null: not set
};

class PublishCases : public PublishTest, public ::testing::WithParamInterface<PublishCase> {};

TEST_P(PublishCases, SetsCommandAndParameters) {
  const PublishCase& c = GetParam();
  publishCommandLine(c.commandLine);
  std::u16string value;
  ASSERT_TRUE(readEnvironment(u"sfxcmd", value));
  EXPECT_EQ(value, text(c.commandLine));
  // An empty sfxpar differs from a missing one: "sfx.exe" alone sets it to empty, a line of blanks
  // leaves it unset.
  if (c.sfxpar) {
    ASSERT_TRUE(readEnvironment(u"sfxpar", value));
    EXPECT_EQ(value, text(c.sfxpar));
  } else {
    EXPECT_FALSE(readEnvironment(u"sfxpar", value));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublishCases,
    ::testing::Values(PublishCase{u"sfx.exe", u""},
                      PublishCase{u"sfx.exe  \t-s2  /d x", u"-s2  /d x"},
                      PublishCase{u"\"C:\\Program Files\\sfx.exe\" -sp\"/q\"", u"-sp\"/q\""},
                      PublishCase{u"   ", nullptr}));

TEST(StartTime, FormatsEveryFieldWithFixedWidth) {
  char16_t buffer[50];
  formatStartTime({2024, 3, 9, 7, 5, 3, 42}, buffer, 50);
  EXPECT_EQ(text(buffer), u"2024-03-09-07-05-03-042");
  // A year below 1000 is padded with a blank, not a zero, which keeps the width at 23.
  formatStartTime({999, 12, 31, 23, 59, 59, 999}, buffer, 50);
  EXPECT_EQ(text(buffer), u" 999-12-31-23-59-59-999");
}

TEST_F(PublishTest, ModuleNameAndStartTimeArePublished) {
  publishModuleAndStartTime(u"C:\\x\\sfx.exe");
  std::u16string value;
  ASSERT_TRUE(readEnvironment(u"sfxname", value));
  EXPECT_EQ(value, u"C:\\x\\sfx.exe");
  ASSERT_TRUE(readEnvironment(u"sfxstime", value));
  ASSERT_EQ(value.size(), 23u);
  for (size_t dash : {4u, 7u, 10u, 13u, 16u, 19u}) EXPECT_EQ(value[dash], u'-');
}

}  // namespace

}  // namespace vek
