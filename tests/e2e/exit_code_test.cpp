// Exit codes of runs that fail, and what they leave behind.
#include <gtest/gtest.h>

#include <fstream>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

class ExitCodeTest : public SfxTest {
 protected:
  void makeSmallSfx(const std::vector<std::string>& options = {}) {
    scratch.write("tree/a.txt", textContents(20, 1));
    scratch.write("tree/b.bin", textContents(2000, 2));
    scratch.write("tree/c.txt", textContents(30, 3));
    makeSfx("setup.exe", "tree", options);
  }

  void damageDataOf(const std::string& entryName) {
    const CheckedArchive archive = archiveOf("setup.exe");
    std::string bytes = readFile(scratch.path("setup.exe"));
    for (const CheckedEntry& entry : archive.entries) {
      if (entry.name != entryName) continue;
      ASSERT_GT(entry.dataSize, 100u);
      bytes[entry.dataOffset + entry.dataSize / 2] ^= 0x20;
      std::ofstream(scratch.path("setup.exe"), std::ios::binary | std::ios::trunc) << bytes;
      return;
    }
    FAIL() << entryName << " is not in the archive";
  }
};

// One damaged byte: the checksum message, exit code 3, no damaged file, the
// others extracted. Stored and compressed data alike.
TEST_F(ExitCodeTest, DamagedDataIsReportedAndRemoved) {
  const std::vector<std::vector<std::string>> methods = {{"-m", "0"}, {"-m", "3"}};
  for (const auto& options : methods) {
    SCOPED_TRACE(options[1]);
    fs::remove_all(scratch.path("tree"));
    fs::remove_all(scratch.path("out"));
    fs::remove(scratch.path("setup.exe"));
    makeSmallSfx(options);
    damageDataOf("b.bin");

    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("b.bin 校验和错误"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("某些安装文件被破坏"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(scratch.path("out/b.bin")));
    EXPECT_EQ(readFile(scratch.path("out/a.txt")), readFile(scratch.path("tree/a.txt")));
    EXPECT_EQ(readFile(scratch.path("out/c.txt")), readFile(scratch.path("tree/c.txt")));
  }
}

// An archive without a file has nothing that the mask "*" could select.
TEST_F(ExitCodeTest, NothingToExtract) {
  scratch.makeFolder("nothing");
  makeSfx("setup.exe", "nothing");
  const ProgramResult result = extract("setup.exe", "out");
  EXPECT_EQ(result.exitCode, 10) << result.output;
}

// Cancel at the overwrite question, typed or by closing the input, ends
// the run with 255; the existing file is untouched and nothing follows.
TEST_F(ExitCodeTest, CancelledOverwriteQuestion) {
  makeSmallSfx();
  for (const std::string answers : {"c\n", ""}) {
    SCOPED_TRACE("answers: '" + answers + "'");
    fs::remove_all(scratch.path("out"));
    scratch.write("out/a.txt", "mine\n");
    const ProgramResult result = extract("setup.exe", "out", answers);
    EXPECT_EQ(result.exitCode, 255) << result.output;
    EXPECT_EQ(readFile(scratch.path("out/a.txt")), "mine\n");
    EXPECT_FALSE(fs::exists(scratch.path("out/b.bin")));
    EXPECT_FALSE(fs::exists(scratch.path("out/c.txt")));
  }
}

// A destination below a file cannot be created.
TEST_F(ExitCodeTest, DestinationCannotBeCreated) {
  makeSmallSfx();
  scratch.write("blocker", "a file\n");
  const ProgramResult result = extract("setup.exe", "blocker/sub");
  EXPECT_EQ(result.exitCode, 9) << result.output;
  EXPECT_NE(result.output.find("无法创建文件夹"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("某些文件无法被创建"), std::string::npos) << result.output;
  EXPECT_EQ(readFile(scratch.path("blocker")), "a file\n");
  EXPECT_FALSE(fs::exists(scratch.path("a.txt")));
}

}  // namespace

}  // namespace vek
