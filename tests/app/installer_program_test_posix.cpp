#include <filesystem>
#include <fstream>

#include "app/installer_program.h"
#include "app_fixture.h"
#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

// Runs `command` as Setup (or Presetup) through a writable copy.
void run(const char16_t* command, bool asPresetup = false) {
  char16_t copy[kPathSize];
  copyBounded(copy, command, kPathSize);
  runInstallerProgram(copy, nullptr, asPresetup);
}

TEST_F(AppTest, SetupCodeKeepsTheHighestExitCodePlus1000) {
  sfx.useSetupExitCode = true;
  run(u"sh -c \"exit 7\"");
  EXPECT_EQ(sfx.setupExitCode, 1007u);
  run(u"sh -c \"exit 2\"");
  EXPECT_EQ(sfx.setupExitCode, 1007u);
  // Ended by a signal: no code to keep.
  run(u"sh -c \"kill -9 $$\"");
  EXPECT_EQ(sfx.setupExitCode, 1007u);
}

TEST_F(AppTest, AProgramThatCannotBeStartedIsSkipped) {
  sfx.useSetupExitCode = true;
  run(u"/no/such/program --flag");
  run(u"no-such-program-in-the-path");
  EXPECT_EQ(sfx.setupExitCode, 0u);
}

// The arguments arrive as split; -sp only stands in for a command without
// parameters, which this one is not.
TEST_F(AppTest, InstallerProgramsGetTheirArguments) {
  const fs::path log = fs::temp_directory_path() /
                       ("vek-installer-args-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove(log);
  // An empty IFS keeps each argument whole in the unquoted $@.
  const std::u16string script = u"sh -c \"IFS=; printf '<%s>' $@ >> " + log.u16string() + u"; echo >> " +
                                log.u16string() + u"\" probe";
  copyBounded(sfx.setupArgs, u"--from-sp", kPathSize);
  sfx.useSetupExitCode = true;
  run((script + u" \"a b\" c").c_str(), true);
  run(script.c_str());
  std::ifstream in(log);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "<a b><c>\n<>\n");
  fs::remove(log);
}

}  // namespace

}  // namespace vek
