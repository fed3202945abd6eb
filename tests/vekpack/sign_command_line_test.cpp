/*
 * Checks how words on the command line become a Command for signing, and which lines are refused.
 * Both tests send a table of argument lists through parseCommandLine: one compares the fields of
 * the result, the other expects a UsageError whose text contains the given reason.
 */
#include <gmock/gmock.h>

#include "command_line.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

using ::testing::HasSubstr;

TEST(SignCommandLine, ReadsCertificateKeyProgramAndTimestamp) {
  const struct {
    std::vector<std::string> arguments;
    // The URL stays empty when the option is absent. The cases place the option before and between
    // the three names, with a space or an equals sign, and the names must keep their order.
    std::string timestamp;
  } kCases[] = {
      {{"sign", "c.pem", "k.pem", "setup.exe"}, ""},
      {{"sign", "--timestamp", "http://ts.example/", "c.pem", "k.pem", "setup.exe"}, "http://ts.example/"},
      {{"sign", "c.pem", "--timestamp=http://ts.example/", "k.pem", "setup.exe"}, "http://ts.example/"},
  };
  for (const auto& c : kCases) {
    const Command command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.kind, CommandKind::Sign);
    EXPECT_EQ(command.sign.certificate, "c.pem");
    EXPECT_EQ(command.sign.key, "k.pem");
    EXPECT_EQ(command.sign.program, "setup.exe");
    EXPECT_EQ(command.sign.timestampUrl, c.timestamp);
  }
  // After `--` a name may begin with a dash.
  EXPECT_EQ(parseCommandLine({"sign", "--", "c.pem", "k.pem", "-setup.exe"}).sign.program, "-setup.exe");
}

TEST(SignCommandLine, RefusesWhatItCannotRun) {
  const struct {
    std::vector<std::string> arguments;
    const char* reason;
  } kCases[] = {
      {{"sign", "c.pem", "k.pem"}, "needs a certificate, its key and the program"},
      {{"sign", "c.pem", "k.pem", "a.exe", "b.exe"}, "needs a certificate, its key and the program"},
      {{"sign", "c.pem", "k.pem", "a.exe", "--timestamp"}, "--timestamp needs a URL"},
      {{"sign", "--timestamp=", "c.pem", "k.pem", "a.exe"}, "--timestamp needs a URL"},
      {{"sign", "-n", "name", "c.pem", "k.pem", "a.exe"}, "unknown option '-n'"},
      {{"create", "--strip-signature", "a.vek", "dir"}, "--strip-signature needs --sfx"},
  };
  for (const auto& c : kCases) {
    // ADD_FAILURE neither throws nor returns, so a line that is wrongly accepted is reported and
    // the later cases still run.
    try {
      parseCommandLine(c.arguments);
      ADD_FAILURE() << ::testing::PrintToString(c.arguments) << " was taken";
    } catch (const UsageError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
  // The option refused in the last case is accepted here, which shows that the missing --sfx
  // caused the refusal.
  EXPECT_TRUE(parseCommandLine({"create", "--sfx", "m.exe", "--strip-signature", "a.exe", "dir"})
                  .options.stripSignature);
}

}  // namespace

}  // namespace vek::pack
