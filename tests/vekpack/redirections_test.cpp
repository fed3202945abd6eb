/*
 * Covers entries that refer to an earlier entry instead of holding data: hard links, which are
 * recognised without an option, and equal files, which are joined only with --dedup. Both tests
 * compare the archive with a snapshot of the tree and then check which name keeps the data.
 */
#include <gmock/gmock.h>

#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

class Redirections : public PackTest {};

TEST_F(Redirections, HardLinksPointToTheFirstNameInArchiveOrder) {
  scratch.write("tree/b/original", "shared contents");
  std::error_code error;
  // The error_code overload does not throw on a file system error, so the test can skip where hard
  // links are not supported.
  fs::create_hard_link(scratch.path("tree/b/original"), scratch.path("tree/a-link"), error);
  if (error) GTEST_SKIP() << "no hard links here: " << error.message();

  const std::string bytes = pack("a.vek", {scratch.text("tree")});
  const CheckedArchive archive = checkArchive(bytes);
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(archive, snapshotTree(scratch.path("tree"))), ElementsAre());
  // Although "b/original" was created first, "a-link" comes first in the archive and therefore
  // carries the 15 bytes.
  const CheckedEntry* first = findEntry(archive, "a-link");
  const CheckedEntry* second = findEntry(archive, "b/original");
  EXPECT_FALSE(first->hasRedirection);
  EXPECT_EQ(first->dataSize, 15u);
  ASSERT_TRUE(second->hasRedirection);
  EXPECT_EQ(second->redirectionType, 4u);
  EXPECT_EQ(second->redirectionTarget, "a-link");
  // The link still states the full size of the contents while storing no data of its own.
  EXPECT_EQ(second->unpackedSize, 15u);
  EXPECT_EQ(second->dataSize, 0u);
}

TEST_F(Redirections, DedupStoresEqualContentsOnceAndNothingElse) {
  const std::string common = patternBytes(100000, 7);
  std::string nearly = common;
  nearly.back() ^= 1;  // same size and first blocks, different bytes
  scratch.write("tree/1.bin", common);
  scratch.write("tree/2.bin", nearly);
  scratch.write("tree/3.bin", common);
  scratch.write("tree/4.bin", nearly);
  // Begins with all of 1.bin but is one byte longer, so it must stay a full entry.
  scratch.write("tree/5.bin", common + "x");
  // Two empty files are equal as well, yet neither may become a copy of the other.
  scratch.write("tree/e1", "");
  scratch.write("tree/e2", "");

  const CheckedArchive plain = checkArchive(pack("plain.vek", {scratch.text("tree")}));
  for (const CheckedEntry& entry : plain.entries) EXPECT_FALSE(entry.hasRedirection) << entry.name;

  const CheckedArchive archive = checkArchive(pack("dedup.vek", {"--dedup", scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(archive, snapshotTree(scratch.path("tree"))), ElementsAre());
  std::vector<std::string> copies;
  for (const CheckedEntry& entry : archive.entries) {
    if (entry.hasRedirection) {
      // Type 5 marks a copy, as distinct from type 4 for a hard link.
      EXPECT_EQ(entry.redirectionType, 5u);
      copies.push_back(entry.name + " -> " + entry.redirectionTarget);
    }
  }
  EXPECT_THAT(copies, ElementsAre("3.bin -> 1.bin", "4.bin -> 2.bin"));
}

}  // namespace

}  // namespace vek::pack
