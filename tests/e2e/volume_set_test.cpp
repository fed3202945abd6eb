// Self-extracting volume sets: the first volume is the program, the others
// follow it as name.part2.vek and on. Every way of writing them extracts
// the tree; a missing volume is asked for at the terminal, a moved one can
// be named there, and a damaged part is told by its own checksum.
#include <gtest/gtest.h>

#include <fstream>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr char kPassword[] = "vol pass";
constexpr char kVolumeSize[] = "64K";
constexpr int kExitDataError = 3;

struct SetCase {
  const char* label;
  std::vector<std::string> options;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.label; }

std::string labelOf(const ::testing::TestParamInfo<SetCase>& info) { return info.param.label; }

size_t volumeCount(const ScratchFolder& scratch) {
  if (!fs::exists(scratch.path("setup.part1.exe"))) return 0;
  size_t count = 1;
  while (fs::exists(scratch.path("setup.part" + std::to_string(count + 1) + ".vek"))) count++;
  return count;
}

// The headers of every volume of the set, as one archive: the trees are
// compared against the times they hold. (The structure of volumes is the
// writer's tests' business.)
CheckedArchive setArchive(const ScratchFolder& scratch, size_t volumes) {
  auto check = [](const std::string& bytes, size_t start) {
    // The byte after the common six tells the older block format (0) apart.
    const bool older = start + 6 < bytes.size() && bytes[start + 6] == 0;
    return older ? checkBlockArchive(bytes, start, kPassword) : checkArchive(bytes, start, kPassword);
  };
  const std::string first = readFile(scratch.path("setup.part1.exe"));
  CheckedArchive set = check(first, findSignatures(first).front());
  for (size_t i = 2; i <= volumes; i++) {
    const CheckedArchive next = check(readFile(scratch.path("setup.part" + std::to_string(i) + ".vek")), 0);
    set.entries.insert(set.entries.end(), next.entries.begin(), next.entries.end());
  }
  return set;
}

class VolumeSetCases : public SfxTest, public ::testing::WithParamInterface<SetCase> {};

// The tree's 200,000-byte file needs four parts of at most 64 KiB, so it
// runs over at least three volumes.
TEST_P(VolumeSetCases, TheSetExtractsTheTree) {
  makeTree("tree");
  std::vector<std::string> options = {"--volume-size", kVolumeSize};
  options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
  makeSfx("setup.exe", "tree", options);
  const size_t volumes = volumeCount(scratch);
  ASSERT_GE(volumes, 4u);
  for (size_t i = 2; i <= volumes; i++) {
    EXPECT_LE(fs::file_size(scratch.path("setup.part" + std::to_string(i) + ".vek")), 65536u);
  }

  const ProgramResult result =
      runProgram(scratch.path("setup.part1.exe"), {"-dout", std::string("-p") + kPassword}, scratch.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("setup.part" + std::to_string(volumes) + ".vek"), std::string::npos)
      << result.output;
  const CheckedArchive archive = setArchive(scratch, volumes);
  const std::vector<std::string> differences =
      compareTrees(readTree(scratch.path("tree")), readTree(scratch.path("out")), archive);
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VolumeSetCases,
    ::testing::Values(SetCase{"stored", {"-m", "0"}}, SetCase{"compressed", {"-m", "3"}},
                      SetCase{"solid", {"-m", "3", "--solid"}},
                      SetCase{"encrypted", {"-m", "0", "--password", kPassword}},
                      SetCase{"encrypted_solid_blake2sp",
                              {"-m", "3", "--solid", "--password", kPassword, "--hash", "blake2sp"}},
                      SetCase{"encrypted_headers", {"-m", "0", "--password", kPassword, "--encrypt-headers"}},
                      SetCase{"older_format", {"--format", "4", "-m", "0"}},
                      SetCase{"older_format_encrypted_solid",
                              {"--format", "4", "-m", "3", "--solid", "--password", kPassword, "--encrypt-headers"}}),
    labelOf);

class VolumeSetTest : public SfxTest {
 protected:
  void SetUp() override {
    SfxTest::SetUp();
    if (IsSkipped()) return;
    scratch.write("tree/a.txt", textContents(20, 1));
    scratch.write("tree/big.bin", patternBytes(200000, 2));
    scratch.write("tree/z.txt", textContents(30, 3));
  }
  void makeSet(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> options = {"-m", "0", "--volume-size", kVolumeSize};
    options.insert(options.end(), extra.begin(), extra.end());
    makeSfx("setup.exe", "tree", options);
    ASSERT_EQ(volumeCount(scratch), 4u);
  }
  ProgramResult run(const std::string& answers, const std::vector<std::string>& switches = {}) {
    std::vector<std::string> arguments = {"-dout"};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    return runProgram(scratch.path("setup.part1.exe"), arguments, scratch.path(), answers);
  }
  void expectSame(const std::string& name) {
    EXPECT_EQ(readFile(scratch.path("out/" + name)), readFile(scratch.path("tree/" + name))) << name;
  }
};

// Encrypted, the part in a volume may end inside a cipher block: the
// first volume's part of big.bin does here, and the file still comes out.
TEST_F(VolumeSetTest, ABoundaryInsideAnEncryptedBlock) {
  makeSet({"--password", kPassword});
  const std::string first = readFile(scratch.path("setup.part1.exe"));
  const CheckedArchive archive = checkArchive(first, findSignatures(first).front(), kPassword);
  EXPECT_TRUE(archive.problems.empty()) << ::testing::PrintToString(archive.problems);
  bool insideBlock = false;
  for (const CheckedEntry& entry : archive.entries) {
    if (entry.name == "big.bin") insideBlock = entry.dataSize % 16 != 0;
  }
  EXPECT_TRUE(insideBlock);
  const ProgramResult result = run("", {std::string("-p") + kPassword});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectSame(name);
}

// The older format's other names: the program setup.exe, then setup.v00
// and on.
TEST_F(VolumeSetTest, OlderFormatWithExtensionNames) {
  makeSfx("setup.exe", "tree", {"--format", "4", "-m", "0", "--old-names", "--volume-size", kVolumeSize});
  ASSERT_TRUE(fs::exists(scratch.path("setup.v02")));
  const ProgramResult result = runProgram(scratch.path("setup.exe"), {"-dout"}, scratch.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("setup.v02"), std::string::npos) << result.output;
  for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectSame(name);
}

// The third volume is gone: the terminal asks for it, and the end of the
// input gives up. The entry that needed it fails its checksum and leaves
// no file; the archive ends there.
TEST_F(VolumeSetTest, AMissingVolumeAskedAndGivenUp) {
  makeSet();
  fs::rename(scratch.path("setup.part3.vek"), scratch.path("gone.vek"));
  const ProgramResult result = run("");
  EXPECT_EQ(result.exitCode, kExitDataError) << result.output;
  EXPECT_NE(result.output.find("setup.part3.vek"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("缺少必须的分卷"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("big.bin 校验和错误"), std::string::npos) << result.output;
  expectSame("a.txt");
  EXPECT_FALSE(fs::exists(scratch.path("out/big.bin")));
  EXPECT_FALSE(fs::exists(scratch.path("out/z.txt")));
}

// The last volume was moved: its new name typed at the question lets the
// run finish.
TEST_F(VolumeSetTest, AMovedVolumeNamedAtTheQuestion) {
  makeSet();
  scratch.makeFolder("moved");
  fs::rename(scratch.path("setup.part4.vek"), scratch.path("moved/last.vek"));
  const ProgramResult result = run(scratch.text("moved/last.vek") + "\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("setup.part4.vek"), std::string::npos) << result.output;
  for (const char* name : {"a.txt", "big.bin", "z.txt"}) expectSame(name);
}

// One byte of big.bin's part in the second volume is damaged: the part's
// checksum is reported when the run leaves that volume, the file's own
// checksum fails, and the other files are extracted.
TEST_F(VolumeSetTest, ADamagedPartInAMiddleVolume) {
  makeSet();
  const fs::path middle = scratch.path("setup.part2.vek");
  std::string bytes = readFile(middle);
  const CheckedEntry* part = nullptr;
  const CheckedArchive archive = checkArchive(bytes);
  for (const CheckedEntry& entry : archive.entries) {
    if (entry.name == "big.bin") part = &entry;
  }
  ASSERT_NE(part, nullptr);
  bytes[part->dataOffset + part->dataSize / 2] ^= 0x20;
  std::ofstream(middle, std::ios::binary | std::ios::trunc) << bytes;

  const ProgramResult result = run("");
  EXPECT_EQ(result.exitCode, kExitDataError) << result.output;
  EXPECT_NE(result.output.find("big.bin 中压缩的数据校验和错误"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("big.bin 校验和错误"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(scratch.path("out/big.bin")));
  expectSame("a.txt");
  expectSame("z.txt");
}

}  // namespace

}  // namespace vek
