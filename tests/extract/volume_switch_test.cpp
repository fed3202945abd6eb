// Extraction runs over volume sets that vekpack makes: entries that run
// across volumes, a part that ends inside a cipher block, missing, renamed
// and damaged volumes, and progress over the whole set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../base/show_wide.h"
#include "base/text_by_id.h"
#include "extraction_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextVolumeMissing = 134;

class VolumeSwitch : public ExtractionTest {
 protected:
  void SetUp() override {
    ExtractionTest::SetUp();
    scratch.write("in/a.txt", "alpha\n");
    scratch.write("in/big.bin", patternBytes(30000, 9));
    scratch.write("in/z.txt", "omega\n");
  }
  // The set "set.part1.vek" ... of the tree "in" with 8000-byte volumes.
  size_t packSet(const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"--volume-size", "8000"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(scratch.text("in") + "/");
    pack("set.vek", arguments);
    size_t count = 0;
    while (fs::exists(volume(count + 1))) count++;
    return count;
  }
  fs::path volume(size_t number) const { return scratch.path("set.part" + std::to_string(number) + ".vek"); }
  bool lineHas(const std::u16string& text) const {
    for (const std::u16string& line : ui.lines) {
      if (line.find(text) != std::u16string::npos) return true;
    }
    return false;
  }
  void expectFile(const std::string& name) {
    EXPECT_EQ(readFile(out(name)), readFile(scratch.path("in/" + name))) << name;
  }
};

// Every combination of the writer's ways: stored and compressed, solid,
// encrypted (so a part ends inside a cipher block), BLAKE2sp, encrypted
// headers. The big file spans at least three volumes; each volume is
// announced, and progress ends at the size of the whole set.
TEST_F(VolumeSwitch, EntriesRunAcrossVolumes) {
  const std::vector<std::vector<std::string>> ways = {
      {"-m", "0"},
      {"-m", "3", "--solid"},
      {"-m", "0", "--password", "pw"},
      {"-m", "3", "--solid", "--password", "pw", "--hash", "blake2sp"},
      {"-m", "0", "--password", "pw", "--encrypt-headers"},
      {"--format", "4", "-m", "0"},
      {"--format", "4", "-m", "3", "--solid", "--password", "pw", "--encrypt-headers"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(::testing::PrintToString(way));
    for (size_t i = 1; fs::exists(volume(i)); i++) fs::remove(volume(i));
    fs::remove_all(out());
    ui = RecordingInterface();
    ui.passwordAnswer = u"pw";
    options.passwordSet = 0;
    errorState.code = ExitSuccess;
    const size_t volumes = packSet(way);
    ASSERT_GE(volumes, 4u);
    uint64_t setSize = 0;
    for (size_t i = 1; i <= volumes; i++) setSize += fs::file_size(volume(i));

    extract("set.part1.vek");
    EXPECT_EQ(errorState.code, ExitSuccess) << ::testing::PrintToString(ui.lines);
    for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectFile(name);
    ASSERT_EQ(ui.announcedArchives.size(), volumes);
    EXPECT_EQ(fs::path(ui.announcedArchives.back()), volume(volumes));
    EXPECT_EQ(ui.lastTotal, setSize);
    EXPECT_TRUE(ui.volumeQuestions.empty());
  }
}

// The next volume is missing inside an entry: without prompts there is no
// question; with one, No ends the run the same way. The entry fails its
// checksum, leaves no file, and the archive ends there.
TEST_F(VolumeSwitch, AMissingVolumeInsideAnEntry) {
  ASSERT_GE(packSet({"-m", "0"}), 4u);
  fs::rename(volume(3), scratch.path("elsewhere.vek"));
  for (bool noPrompts : {true, false}) {
    SCOPED_TRACE(noPrompts ? "no prompts" : "asked");
    fs::remove_all(out());
    ui = RecordingInterface();
    errorState.code = ExitSuccess;
    options.noPrompts = noPrompts;
    extract("set.part1.vek");
    EXPECT_EQ(errorState.code, ExitDataError);
    EXPECT_TRUE(lineHas(textById(kTextVolumeMissing)));
    EXPECT_TRUE(lineHas(u"big.bin 校验和错误"));
    EXPECT_EQ(readFile(out("a.txt")), "alpha\n");
    EXPECT_FALSE(fs::exists(out("big.bin")));
    EXPECT_FALSE(fs::exists(out("z.txt")));
    if (noPrompts) {
      EXPECT_TRUE(ui.volumeQuestions.empty());
    } else {
      ASSERT_EQ(ui.volumeQuestions.size(), 1u);
      EXPECT_EQ(fs::path(ui.volumeQuestions[0]), volume(3));
    }
  }
}

// The user names the moved volume at the question and the run goes on
// through the rest of the set.
TEST_F(VolumeSwitch, ARenamedVolumeGivenAtTheQuestion) {
  const size_t volumes = packSet({"-m", "0"});
  ASSERT_GE(volumes, 4u);
  scratch.makeFolder("moved");
  fs::rename(volume(volumes), scratch.path("moved/last.vek"));
  ui.volumeAnswer = true;
  ui.volumeNames = {widePath(scratch.path("moved/last.vek"))};
  extract("set.part1.vek");
  EXPECT_EQ(errorState.code, ExitSuccess) << ::testing::PrintToString(ui.lines);
  ASSERT_EQ(ui.volumeQuestions.size(), 1u);
  EXPECT_EQ(fs::path(ui.volumeQuestions[0]), volume(volumes));
  for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectFile(name);
}

// Not found under its numbered name, a volume under the name of the other
// scheme is taken without a question.
TEST_F(VolumeSwitch, TheOtherSchemesNameIsTriedFirst) {
  const size_t volumes = packSet({"-m", "0"});
  ASSERT_GE(volumes, 4u);
  const fs::path other = scratch.path("set.part" + std::to_string(volumes - 1) + ".v00");
  fs::rename(volume(volumes), other);
  extract("set.part1.vek");
  EXPECT_EQ(errorState.code, ExitSuccess) << ::testing::PrintToString(ui.lines);
  EXPECT_TRUE(ui.volumeQuestions.empty());
  EXPECT_EQ(fs::path(ui.announcedArchives.back()), other);
  for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectFile(name);
}

// A damaged byte in a middle volume's part: the part's own checksum tells
// at once, the whole entry's checksum fails, and the other files are
// extracted.
TEST_F(VolumeSwitch, ADamagedPartInAMiddleVolume) {
  ASSERT_GE(packSet({"-m", "0"}), 4u);
  std::string middle = readFile(volume(2));
  middle[middle.size() / 2] ^= 0x40;
  std::ofstream(volume(2), std::ios::binary | std::ios::trunc) << middle;
  extract("set.part1.vek");
  EXPECT_EQ(errorState.code, ExitDataError);
  EXPECT_TRUE(lineHas(u"big.bin 中压缩的数据校验和错误"));
  EXPECT_TRUE(lineHas(u"big.bin 校验和错误"));
  EXPECT_FALSE(fs::exists(out("big.bin")));
  expectFile("a.txt");
  expectFile("z.txt");
}

// The older format's extension scheme: set.vek, set.v00, set.v01 ...; a
// missing one is asked for under that name.
TEST_F(VolumeSwitch, TheExtensionScheme) {
  pack("set.vek", {"--format", "4", "--old-names", "--volume-size", "8000", scratch.text("in") + "/"});
  ASSERT_TRUE(fs::exists(scratch.path("set.v02")));
  extract("set.vek");
  EXPECT_EQ(errorState.code, ExitSuccess) << ::testing::PrintToString(ui.lines);
  for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectFile(name);
  EXPECT_EQ(fs::path(ui.announcedArchives.at(1)), scratch.path("set.v00"));

  fs::remove_all(out());
  fs::remove(scratch.path("set.v01"));
  ui = RecordingInterface();
  errorState.code = ExitSuccess;
  extract("set.vek");
  ASSERT_EQ(ui.volumeQuestions.size(), 1u);
  EXPECT_EQ(fs::path(ui.volumeQuestions[0]), scratch.path("set.v01"));
  EXPECT_EQ(errorState.code, ExitDataError);
  EXPECT_FALSE(fs::exists(out("big.bin")));
}

// A volume that ends between two entries: the run switches at the end
// header. Missing, that volume ends the archive with a warning.
TEST_F(VolumeSwitch, AMissingVolumeAtAnEndHeader) {
  fs::remove_all(scratch.path("in"));
  scratch.write("in/a.bin", patternBytes(1030, 1));
  scratch.write("in/b.bin", patternBytes(1000, 2));
  pack("set.vek", {"--volume-size", "1100", scratch.text("in") + "/"});
  ASSERT_TRUE(fs::exists(volume(2)));
  ASSERT_FALSE(fs::exists(volume(3)));
  fs::remove(volume(2));
  options.noPrompts = 1;
  extract("set.part1.vek");
  EXPECT_EQ(errorState.code, ExitWarning);
  EXPECT_TRUE(lineHas(textById(kTextVolumeMissing)));
  EXPECT_EQ(readFile(out("a.bin")), readFile(scratch.path("in/a.bin")));
  EXPECT_FALSE(fs::exists(out("b.bin")));
}

}  // namespace

}  // namespace vek
