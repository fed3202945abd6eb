/*
 * Packs a whole tree with each of two hash kinds, compares every archive with a snapshot of the
 * tree, then packs again and expects identical bytes. SetUp picks the tree, and the archives go to
 * the scratch folder in either case.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "environment.h"
#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

// A tree of a few hundred files: the system's own when VEK_REAL_TREE names
// one, otherwise one made here of text and binary files in nested folders.
class RealTree : public PackTest {
 protected:
  void SetUp() override {
    const char* real = std::getenv("VEK_REAL_TREE");
    if (real != nullptr && fs::is_directory(real)) {
      root = fs::path(real);
      return;
    }
    // Files spread over 21 folders: number 10 goes to d3/s1 and also gets a 9970-byte binary file.
    // Numbers divisible by 40 have an empty text, and data0.bin is empty too.
    for (int i = 0; i < 300; i++) {
      const std::string folder = "tree/d" + std::to_string(i % 7) + "/s" + std::to_string(i % 3);
      std::string text;
      for (int line = 0; line < i % 40; line++) text += "line " + std::to_string(line) + " of file " + std::to_string(i) + "\n";
      scratch.write(folder + "/text" + std::to_string(i) + ".txt", text);
      if (i % 10 == 0) scratch.write(folder + "/data" + std::to_string(i) + ".bin", patternBytes(i * 997, i));
    }
    scratch.makeFolder("tree/empty");
    root = scratch.path("tree");
  }

  fs::path root;
};

TEST_F(RealTree, EveryEntryMatchesItsFileAndRebuildsByteForByte) {
  const TreeSnapshot snapshot = snapshotTree(root);
  // Guards against a nearly empty tree, for which the comparisons below would prove little.
  ASSERT_GE(snapshot.size(), 100u);
  // Held fixed for both runs, so that the current time cannot make their bytes differ.
  setEnvironment("SOURCE_DATE_EPOCH", "1600000000");
  for (const char* hash : {"crc32", "blake2sp"}) {
    const std::vector<std::string> arguments = {"--hash", hash, "--times", "mc", utf8Of(root)};
    const std::string first = pack("first.vek", arguments);
    const CheckedArchive archive = checkArchive(first);
    EXPECT_THAT(archive.problems, ElementsAre()) << hash;
    EXPECT_THAT(compareWithSnapshot(archive, snapshot), ElementsAre()) << hash;
    // The different archive name also shows that the name does not influence the contents.
    EXPECT_EQ(pack("second.vek", arguments), first) << hash;
  }
}

}  // namespace

}  // namespace vek::pack
