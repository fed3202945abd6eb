// Self-extractors made by vekpack extract the tree they were made from:
// contents, folders, times and read-only attributes, with each checksum and
// method.
#include <gtest/gtest.h>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

struct PackCase {
  const char* label;
  std::vector<std::string> options;
  bool compressed;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.label; }

class CleanRunTest : public SfxTest, public ::testing::WithParamInterface<PackCase> {
 protected:
  void extractAndCompare(size_t extraFiles) {
    makeTree("tree", extraFiles);
    std::vector<std::string> options = GetParam().options;
    options.insert(options.end(), {"--times", "mca"});
    makeSfx("setup.exe", "tree", options);
    // The checker reads the headers of compressed entries, not their data.
    const CheckedArchive archive = archiveOf("setup.exe");
    if (!GetParam().compressed) {
      ASSERT_TRUE(archive.problems.empty()) << archive.problems.front();
    }
    ASSERT_FALSE(archive.entries.empty());

    const ProgramResult result = extract("setup.exe", "out");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("正在从 setup.exe 中提取"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("正在解压 readme.txt"), std::string::npos) << result.output;
    const std::vector<std::string> differences =
        compareTrees(readTree(scratch.path("tree")), readTree(scratch.path("out")), archive);
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, first: " << differences.front();
  }
};

TEST_P(CleanRunTest, ExtractsTheTree) { extractAndCompare(0); }

const PackCase kStoredCrc32{"StoredCrc32", {"-m", "0", "--hash", "crc32"}, false};
const PackCase kCompressedSolidBlake2sp{"CompressedSolidBlake2sp", {"-m", "3", "--solid", "--hash", "blake2sp"}, true};

std::string labelOf(const ::testing::TestParamInfo<PackCase>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(Methods, CleanRunTest,
                         ::testing::Values(kStoredCrc32,
                                           PackCase{"StoredBlake2sp", {"-m", "0", "--hash", "blake2sp"}, false},
                                           PackCase{"Compressed", {"-m", "3"}, true}, kCompressedSolidBlake2sp,
                                           PackCase{"OlderFormatStored", {"--format", "4"}, false},
                                           PackCase{"OlderFormatStoredSolid", {"--format", "4", "--solid"}, false}),
                         labelOf);

// The large tree with two of the methods: a run takes a minute under Wine.
class ManyFilesTest : public CleanRunTest {};

TEST_P(ManyFilesTest, ExtractsSeveralThousandFiles) { extractAndCompare(3000); }

INSTANTIATE_TEST_SUITE_P(Methods, ManyFilesTest, ::testing::Values(kStoredCrc32, kCompressedSolidBlake2sp), labelOf);

class OlderFormatTest : public SfxTest {};

// Names of several scripts (their compact Unicode form in the older
// format), with every time kept to 100 ns.
TEST_F(OlderFormatTest, NamesOfSeveralScriptsAndExactTimes) {
  const char* names[] = {"Ёлка/привет мир.txt", "café/naïve résumé.txt", "中文/汉字名称.dat",
                         "emoji \xF0\x9F\x98\x80/\xF0\x9F\x8E\x89 party.txt", "Ωmega/ΑΒΓ abc δ.txt", "plain/ascii.txt"};
  uint32_t seed = 1;
  for (const char* name : names) scratch.write(std::string("tree/") + name, textContents(5, seed++));
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path("tree"))) {
    if (entry.is_regular_file()) setFileTimes(entry.path(), kTreeModified, kTreeAccessed, kTreeCreated);
  }
  makeSfx("setup.exe", "tree", {"--format", "4", "--times", "mca"});
  const CheckedArchive archive = archiveOf("setup.exe");
  ASSERT_TRUE(archive.problems.empty()) << archive.problems.front();

  const ProgramResult result = extract("setup.exe", "out");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::vector<std::string> differences =
      compareTrees(readTree(scratch.path("tree")), readTree(scratch.path("out")), archive);
  EXPECT_TRUE(differences.empty()) << differences.size() << " differences, first: " << differences.front();
}

class DestinationTest : public SfxTest {};

// A missing destination is created with its parents; without -d the
// current folder is the destination.
TEST_F(DestinationTest, CreatedWithParentsOrTheCurrentFolder) {
  scratch.write("tree/a.txt", "alpha\n");
  scratch.write("tree/sub/b.txt", "beta\n");
  makeSfx("setup.exe", "tree");

  const ProgramResult nested = extract("setup.exe", "new parent/child dir");
  EXPECT_EQ(nested.exitCode, 0) << nested.output;
  EXPECT_EQ(readFile(scratch.path("new parent/child dir/sub/b.txt")), "beta\n");

  scratch.makeFolder("here");
  const ProgramResult current = runProgram(scratch.path("setup.exe"), {}, scratch.path("here"));
  EXPECT_EQ(current.exitCode, 0) << current.output;
  EXPECT_EQ(readFile(scratch.path("here/a.txt")), "alpha\n");
  EXPECT_EQ(readFile(scratch.path("here/sub/b.txt")), "beta\n");
}

// The front-end without an archive behind it finds nothing to extract.
TEST_F(DestinationTest, BareFrontEndExtractsNothing) {
  const ProgramResult result = runProgram(scratch.path(module), {"-s2", "-dsome folder"}, scratch.path());
  EXPECT_EQ(result.exitCode, 10) << result.output;
  EXPECT_TRUE(fs::is_empty(scratch.path("some folder")));
}

}  // namespace

}  // namespace vek
