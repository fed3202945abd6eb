// SavePath in the console front-end: the destination is remembered in the
// user's configuration folder and replaces the script's default next time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

class SavePathTest : public SfxTest {
 protected:
  void SetUp() override {
    SfxTest::SetUp();
    if (const char* value = getenv("XDG_CONFIG_HOME")) saved_ = value;
    setenv("XDG_CONFIG_HOME", scratch.text("config").c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  ProgramResult runIn(const std::vector<std::string>& arguments = {}) {
    return runProgram(scratch.path("setup.exe"), arguments, scratch.path());
  }
  fs::path savedPaths() const { return scratch.path("config/vek/saved-paths"); }

 private:
  std::optional<std::string> saved_;
};

TEST_F(SavePathTest, TheRememberedDestinationReplacesTheDefault) {
  scratch.write("tree/a.txt", "alpha\n");
  scratch.write("comment.txt", "Path=.\\inst\r\nSavePath\r\n");
  makeSfx("setup.exe", "tree", {"--comment", "comment.txt"});

  const ProgramResult first = runIn();
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(fs::exists(scratch.path("inst/a.txt")));
  EXPECT_EQ(readFile(savedPaths()), "inst\tinst\n");

  // As a run that chose another folder for the same default leaves it.
  const std::string moved = "inst\t" + scratch.text("moved") + "\n";
  std::ofstream(savedPaths(), std::ios::binary | std::ios::trunc) << moved;
  const ProgramResult second = runIn();
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(readFile(scratch.path("moved/a.txt")), "alpha\n");
  EXPECT_EQ(readFile(savedPaths()), moved);

  // -d leaves the default aside, and with it what is remembered.
  const ProgramResult third = runIn({"-dother"});
  EXPECT_EQ(third.exitCode, 0) << third.output;
  EXPECT_TRUE(fs::exists(scratch.path("other/a.txt")));
  EXPECT_EQ(readFile(savedPaths()), moved);
}

}  // namespace

}  // namespace vek
