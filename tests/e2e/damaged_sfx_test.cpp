// Self-extractors damaged after they were made, run as a user runs them:
// cut inside an entry or at a header boundary, a solid stream damaged in
// its middle, damaged header checksums. Both formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFormats[] = {{"--format", "5"}, {"--format", "4"}};

class DamagedSfxTest : public SfxTest {
 protected:
  // Three files in archive order; b.txt is large enough to damage inside.
  void makeSmallSfx(std::vector<std::string> options) {
    fs::remove_all(scratch.path("tree"));
    fs::remove_all(scratch.path("out"));
    fs::remove(scratch.path("setup.exe"));
    scratch.write("tree/a.txt", textContents(40, 1));
    scratch.write("tree/b.txt", textContents(3000, 2));
    scratch.write("tree/c.txt", textContents(40, 3));
    makeSfx("setup.exe", "tree", options);
    archive = archiveOf("setup.exe");
    bytes = readFile(scratch.path("setup.exe"));
  }
  const CheckedEntry& entry(const std::string& name) {
    for (const CheckedEntry& e : archive.entries) {
      if (e.name == name) return e;
    }
    ADD_FAILURE() << name << " is not in the archive";
    return archive.entries.front();
  }
  void save(const std::string& damaged) {
    std::ofstream(scratch.path("setup.exe"), std::ios::binary | std::ios::trunc) << damaged;
  }
  bool extractedIntact(const std::string& name) {
    return fs::exists(scratch.path("out/" + name)) &&
           readFile(scratch.path("out/" + name)) == readFile(scratch.path("tree/" + name));
  }

  CheckedArchive archive;
  std::string bytes;
};

// Cut in the middle of b.txt's data: a.txt arrives, b.txt is reported and
// leaves no partial file, the run ends as damaged.
TEST_F(DamagedSfxTest, CutInsideAnEntry) {
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format[1]);
    std::vector<std::string> options = format;
    options.insert(options.end(), {"-m", "3"});
    makeSmallSfx(options);
    const CheckedEntry& b = entry("b.txt");
    save(bytes.substr(0, b.dataOffset + b.dataSize / 2));
    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("不可预料的压缩文件末端"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("b.txt 校验和错误"), std::string::npos) << result.output;
    EXPECT_TRUE(extractedIntact("a.txt"));
    EXPECT_FALSE(fs::exists(scratch.path("out/b.txt")));
    EXPECT_FALSE(fs::exists(scratch.path("out/c.txt")));
  }
}

// Cut right before c.txt's header. A 5.0 archive always ends with an end
// header, so the cut is reported; the older format's end block is
// optional, and its archive simply holds two files.
TEST_F(DamagedSfxTest, CutAtAHeaderBoundary) {
  struct Case {
    std::vector<std::string> format;
    int exitCode;
    bool reported;
  };
  const Case cases[] = {{{"--format", "5"}, 1, true}, {{"--format", "4"}, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format[1]);
    makeSmallSfx(c.format);
    save(bytes.substr(0, entry("c.txt").headerOffset));
    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_EQ(result.output.find("不可预料的压缩文件末端") != std::string::npos, c.reported) << result.output;
    EXPECT_TRUE(extractedIntact("a.txt"));
    EXPECT_TRUE(extractedIntact("b.txt"));
    EXPECT_FALSE(fs::exists(scratch.path("out/c.txt")));
  }
}

// One byte of b.txt's packed data in a solid stream: b.txt fails its
// checksum and so does c.txt, which is decoded from the damaged state; both
// are removed, a.txt before the damage is intact.
TEST_F(DamagedSfxTest, DamagedSolidStream) {
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format[1]);
    std::vector<std::string> options = format;
    options.insert(options.end(), {"-m", "3", "--solid"});
    makeSmallSfx(options);
    const CheckedEntry& b = entry("b.txt");
    std::string damaged = bytes;
    damaged[b.dataOffset + b.dataSize / 2] ^= 0x55;
    save(damaged);
    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("b.txt 校验和错误"), std::string::npos) << result.output;
    EXPECT_TRUE(extractedIntact("a.txt"));
    EXPECT_FALSE(fs::exists(scratch.path("out/b.txt")));
    EXPECT_FALSE(fs::exists(scratch.path("out/c.txt"))) << result.output;
  }
}

// A wrong checksum field in c.txt's header: the header is reported as
// damaged and still used, so its intact fields extract c.txt; the run ends
// as damaged.
TEST_F(DamagedSfxTest, DamagedHeaderChecksum) {
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format[1]);
    makeSmallSfx(format);
    std::string damaged = bytes;
    damaged[entry("c.txt").headerOffset] ^= 0x01;  // the first byte of its checksum
    save(damaged);
    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("c.txt”头被破坏"), std::string::npos) << result.output;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(extractedIntact(name)) << name;
  }
}

// The main header's checksum: a self-extractor tolerates its own broken
// main header, shows it and goes on with the fields it read.
TEST_F(DamagedSfxTest, DamagedMainHeaderChecksum) {
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format[1]);
    makeSmallSfx(format);
    std::string damaged = bytes;
    // The main header, checksum first, follows the signature: 8 bytes in
    // 5.0, 7 before.
    const size_t start = bytes.find(std::string("Vek!\x1A\x07", 6));
    ASSERT_NE(start, std::string::npos);
    damaged[start + (format[1] == "5" ? 8 : 7)] ^= 0x01;
    save(damaged);
    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("主压缩文件头已损坏"), std::string::npos) << result.output;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(extractedIntact(name)) << name;
  }
}

}  // namespace

}  // namespace vek
