// The script's installer commands in the console front-end: Delete in the
// destination, Presetup and Setup programs with their parameters and exit
// codes, and the Shortcut line.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

class InstallerScriptTest : public SfxTest {
 protected:
  void SetUp() override {
    SfxTest::SetUp();
    if (IsSkipped()) return;
    const fs::path probe = programFromEnvironment("VEK_PROBE");
    if (probe.empty()) GTEST_SKIP() << "VEK_PROBE names the probe program";
    fs::copy_file(probe, scratch.path("probe.exe"));
  }

  // setup.exe with a.txt and c.tmp, and `comment` as the archive comment.
  void makeScripted(const std::string& comment) {
    scratch.write("tree/a.txt", "alpha\n");
    scratch.write("tree/c.tmp", "packed\n");
    scratch.write("comment.txt", comment);
    makeSfx("setup.exe", "tree", {"--comment", "comment.txt"});
  }
  ProgramResult runIn(const std::vector<std::string>& arguments) {
    return runProgram(scratch.path("setup.exe"), arguments, scratch.path());
  }
  // The probe as a script command, followed by `parameters`.
  std::string probe(const std::string& parameters = "") const {
    std::string command = scratch.text("probe.exe");
    command.insert(command.begin(), '"');
    command += '"';
    if (!parameters.empty()) command += " " + parameters;
    return command;
  }
  // The lines the probe wrote in `folder`, one per run.
  std::vector<std::string> probeLog(const std::string& folder) const {
    std::vector<std::string> lines;
    std::ifstream in(scratch.path(folder + "/probe.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The log of a probe that the run did not wait for, once it has a line
  // (or after a while).
  std::vector<std::string> laterProbeLog(const std::string& folder) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (probeLog(folder).empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return probeLog(folder);
  }
};

struct DeleteCase {
  const char* script;  // ahead of the Delete line
  const char* destinationSwitch;
  const char* destination;
};

TEST_F(InstallerScriptTest, DeleteRemovesOnlyInTheDestination) {
  const DeleteCase cases[] = {
      {"", "-dout", "out"},
      {"", "-dnew/inner", "new/inner"},
      {"Path=.\\chosen\r\n", nullptr, "chosen"},
  };
  for (const DeleteCase& test : cases) {
    SCOPED_TRACE(test.destination);
    for (const char* folder : {"out", "new", "chosen", "tree"}) fs::remove_all(scratch.path(folder));
    fs::remove(scratch.path("setup.exe"));
    scratch.write("mine.tmp", "the caller's\n");
    scratch.write("out/old.tmp", "old\n");
    scratch.write("out/keep.txt", "keep\n");
    makeScripted(std::string(test.script) + "Delete=*.tmp\r\n");

    const ProgramResult result =
        runIn(test.destinationSwitch ? std::vector<std::string>{test.destinationSwitch} : std::vector<std::string>{});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string destination = test.destination;
    EXPECT_EQ(readFile(scratch.path(destination + "/a.txt")), "alpha\n");
    // Deleted before the extraction, which brings its own .tmp file.
    EXPECT_EQ(readFile(scratch.path(destination + "/c.tmp")), "packed\n");
    EXPECT_TRUE(fs::exists(scratch.path("mine.tmp")));
    EXPECT_EQ(fs::exists(scratch.path("out/old.tmp")), destination != "out");
    EXPECT_TRUE(fs::exists(scratch.path("out/keep.txt")));
  }
}

TEST_F(InstallerScriptTest, PresetupRunsFirstAndSetupParametersReachOnlySetup) {
  makeScripted("SetupCode\r\nPresetup=" + probe() + "\r\nSetup=" + probe() + "\r\nSetup=" +
               probe("\"two words\" plain") + "\r\n");
  const ProgramResult result = runIn({"-dout", "-sp--flag value"});
  EXPECT_EQ(result.exitCode, exitStatusOf(1000)) << result.output;
  const std::vector<std::string> expected = {
      "args= files=",
      "args=[--flag][value] files=[a.txt][c.tmp]",
      "args=[two words][plain] files=[a.txt][c.tmp]",
  };
  EXPECT_EQ(probeLog("out"), expected) << result.output;
}

TEST_F(InstallerScriptTest, SetupCodeEndsTheRunWithTheProgramsCodePlus1000) {
  makeScripted("SetupCode\r\nSetup=" + probe("exit=3") + "\r\n");
  scratch.write("comment.txt", "Setup=" + probe("exit=3") + "\r\n");
  makeSfx("plain.exe", "tree", {"--comment", "comment.txt"});
  // Without SetupCode the run does not wait for the probe.
  for (const auto& [sfx, code] : {std::pair{"setup.exe", exitStatusOf(1003)}, std::pair{"plain.exe", 0}}) {
    SCOPED_TRACE(sfx);
    const std::string destination = std::string("out-") + sfx;
    const ProgramResult result = runProgram(scratch.path(sfx), {"-d" + destination}, scratch.path());
    EXPECT_EQ(result.exitCode, code) << result.output;
    EXPECT_EQ(laterProbeLog(destination), std::vector<std::string>{"args=[exit=3] files=[a.txt][c.tmp]"});
  }
}

TEST_F(InstallerScriptTest, NoSetupAfterARunWithErrors) {
  scratch.write("tree/b.bin", textContents(2000, 2));
  // SetupCode: a Setup that ran would have been waited for.
  makeScripted("SetupCode\r\nSetup=" + probe("exit=3") + "\r\n");
  // One damaged byte in the data of b.bin: a checksum error.
  std::string bytes = readFile(scratch.path("setup.exe"));
  bool damaged = false;
  for (const CheckedEntry& entry : archiveOf("setup.exe").entries) {
    if (entry.name != "b.bin") continue;
    ASSERT_GT(entry.dataSize, 100u);
    bytes[entry.dataOffset + entry.dataSize / 2] ^= 0x20;
    damaged = true;
  }
  ASSERT_TRUE(damaged);
  std::ofstream(scratch.path("setup.exe"), std::ios::binary | std::ios::trunc) << bytes;

  const ProgramResult result = runIn({"-dout"});
  EXPECT_EQ(result.exitCode, 3) << result.output;
  EXPECT_EQ(probeLog("out"), std::vector<std::string>{}) << result.output;
}

TEST_F(InstallerScriptTest, ShortcutSaysTheConsoleMakesNone) {
  makeScripted("Shortcut=D,a.txt,,x,y\r\n");
  const ProgramResult result = runIn({"-dout"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("Shortcut is not available in the console front-end"), std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::exists(scratch.path("out/a.txt")));
}

}  // namespace

}  // namespace vek
