/*
 * Packs small trees in the block format and reads the bytes back with checkBlockArchive. A test
 * writes its files into the scratch folder, calls packBlock for the finished archive and expects
 * an empty problem list before it relies on the entries. Expected values come from the source
 * files, from fixed numbers or from a second archive.
 */
#include <gmock/gmock.h>

#include "file_times.h"
#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

bool isAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

class BlockArchive : public PackTest {
 protected:
  // Covers the cases that change how a name or size is stored: ASCII, two- and three-byte UTF-8,
  // an emoji that needs a surrogate pair in UTF-16, scripts mixed in one name, an empty file and
  // an empty folder.
  void makeTree() {
    scratch.write("tree/plain.txt", "plain");
    scratch.write("tree/big.bin", patternBytes((1u << 20) + 5, 7));
    scratch.write("tree/empty", "");
    scratch.write("tree/\xE4\xB8\xAD\xE6\x96\x87/\xE6\x95\xB0\xE6\x8D\xAE.txt", "chinese");
    scratch.write("tree/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82/\xD0\xB8\xD1\x82\xD0\xBE\xD0\xB3.doc", "cyrillic");
    scratch.write("tree/caf\xC3\xA9 cr\xC3\xA8me.txt", "latin");
    scratch.write("tree/\xF0\x9F\x98\x80 smile.png", "emoji");
    scratch.write("tree/mixed \xCE\xB1\xCE\xB2-\xD0\x96\xD0\x96\xD0\x96-\xE6\x96\x87.bin", patternBytes(3000, 8));
    scratch.makeFolder("tree/empty folder");
  }
  // The format option goes in front, so callers pass just their own options and the paths.
  std::string packBlock(const std::string& archive, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--format", "4"});
    return pack(archive, arguments);
  }
};

TEST_F(BlockArchive, StoresATreeWithNamesInSeveralScripts) {
  makeTree();
  const CheckedArchive archive = checkBlockArchive(packBlock("a.vek", {scratch.text("tree")}));
  EXPECT_THAT(archive.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(archive, snapshotTree(scratch.path("tree"))), ElementsAre());
  EXPECT_EQ(archive.archiveFlags, 0u);
  for (const CheckedEntry& entry : archive.entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.hostOs, 2u);
    // The Unicode flag must be set exactly when the name needs it; an ASCII name with the flag
    // fails as well.
    EXPECT_EQ((entry.blockFlags & 0x0200) != 0, !isAscii(entry.name));
    EXPECT_EQ(entry.blockFlags & 0x0010, 0u);
    if (entry.directory) {
      EXPECT_EQ(entry.attributes & 0x10u, 0x10u);
    }
    // Every name keeps its folder separators as backslashes.
    if (entry.name.find('/') != std::string::npos) {
      // The narrow name is checked because the checker has already turned the backslashes of
      // entry.name into slashes.
      EXPECT_NE(entry.narrowName.find('\\'), std::string::npos);
    }
  }
}

TEST_F(BlockArchive, TheCheckerNoticesDamagedHeadersAndData) {
  scratch.write("tree/file.txt", "some data");
  const std::string sound = packBlock("a.vek", {scratch.text("tree")});
  const CheckedArchive archive = checkBlockArchive(sound);
  ASSERT_THAT(archive.problems, ElementsAre());
  const CheckedEntry& entry = archive.entries.at(0);

  std::string badHeader = sound;
  // The header's last byte belongs to the times: a flipped bit can also
  // push a sub-second remainder past a second, depending on the file's time.
  badHeader[entry.dataOffset - 1] ^= 1;
  EXPECT_THAT(checkBlockArchive(badHeader).problems, Contains(::testing::HasSubstr("block checksum mismatch")));
  std::string badData = sound;
  // The block checksum covers the header alone, so this leaves one problem, the data's.
  badData[entry.dataOffset] ^= 1;
  EXPECT_THAT(checkBlockArchive(badData).problems, ElementsAre(::testing::HasSubstr("data CRC32 mismatch")));
}

TEST_F(BlockArchive, SolidMarksEveryEntryWithDataAfterTheFirst) {
  makeTree();
  const CheckedArchive archive = checkBlockArchive(packBlock("a.vek", {"--solid", scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_EQ(archive.archiveFlags, 0x0008u);
  bool first = true;
  for (const CheckedEntry& entry : archive.entries) {
    SCOPED_TRACE(entry.name);
    if (entry.directory) {
      EXPECT_EQ(entry.blockFlags & 0x00F0, 0x00E0u);
      continue;
    }
    // `first` is cleared by the first entry that is not a folder, so the flag is expected on all
    // later ones, empty files included, while folders neither carry it nor count.
    EXPECT_EQ((entry.blockFlags & 0x0010) != 0, !first);
    first = false;
  }
}

TEST_F(BlockArchive, TheCommentIsAServiceBlockOfUtf16Text) {
  scratch.write("tree/a.txt", "a");
  scratch.write("comment.txt", "Setup=\xE5\xAE\x89\xE8\xA3\x85.exe \xF0\x9F\x98\x80");
  const CheckedArchive archive =
      checkBlockArchive(packBlock("a.vek", {"--comment", scratch.text("comment.txt"), scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  ASSERT_EQ(archive.entries.size(), 2u);
  const CheckedEntry& comment = archive.entries[0];
  EXPECT_EQ(comment.type, 3u);
  EXPECT_EQ(comment.name, "CMT");
  EXPECT_EQ(comment.attributes, 1u);
  EXPECT_FALSE(comment.hasServiceData);
  // The length is given because the text holds zero bytes: 12 for "Setup=", 4 for two Chinese
  // characters, 10 for ".exe" and the space, 4 for the emoji's surrogate pair.
  const std::string expected("S\0e\0t\0u\0p\0=\0\x89\x5B\xC5\x88.\0e\0x\0e\0 \0\x3D\xD8\x00\xDE", 30);
  EXPECT_EQ(readFile(scratch.path("a.vek")).substr(comment.dataOffset, comment.dataSize), expected);
}

TEST_F(BlockArchive, ModificationTimesComeBackExactInTheLocalZone) {
  scratch.write("tree/odd", "x");
  scratch.write("tree/even", "x");
  // An odd second needs the added second, since DOS times step by two, and 123456700 ns is 1234567
  // units of 100 ns, which takes all three sub-second bytes. The even time needs neither.
  setModifiedTime(scratch.path("tree/odd"), 1000000001, 123456700);
  setModifiedTime(scratch.path("tree/even"), 1000000000, 0);
  const CheckedArchive archive = checkBlockArchive(packBlock("a.vek", {scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_EQ(findEntry(archive, "odd")->modified, windowsTicks(1000000001, 123456700));
  EXPECT_EQ(findEntry(archive, "even")->modified, windowsTicks(1000000000));
}

TEST_F(BlockArchive, UnixHostsGetModes) {
  scratch.write("tree/file", "x");
  scratch.makeFolder("tree/folder");
  const CheckedArchive archive = checkBlockArchive(packBlock("a.vek", {"--host", "unix", scratch.text("tree")}));
  ASSERT_THAT(archive.problems, ElementsAre());
  EXPECT_EQ(findEntry(archive, "file")->hostOs, 3u);
  // Octal Unix modes: 0170000 masks the file type, 0100000 is a regular file and 040000 a folder.
  EXPECT_EQ(findEntry(archive, "file")->attributes & 0170000u, 0100000u);
  EXPECT_EQ(findEntry(archive, "folder")->attributes & 0170000u, 040000u);
  EXPECT_TRUE(findEntry(archive, "folder")->directory);
}

TEST_F(BlockArchive, ASelfExtractorIsTheModuleFollowedByTheArchive) {
  scratch.write("tree/file.txt", "installed file");
  const std::string module = "MZ" + patternBytes(7001, 5);
  scratch.write("module.exe", module);
  const std::string plain = packBlock("plain.vek", {scratch.text("tree")});
  const std::string sfx = packBlock("setup.exe", {"--sfx", scratch.text("module.exe"), scratch.text("tree")});
  EXPECT_EQ(sfx.substr(0, module.size()), module);
  // The single match also shows that the module's own bytes hold no signature, so a search cannot
  // stop short of the archive.
  EXPECT_THAT(findSignatures(sfx), ElementsAre(module.size()));
  EXPECT_EQ(sfx.substr(module.size()), plain);
  EXPECT_THAT(checkBlockArchive(sfx, module.size()).problems, ElementsAre());
}

}  // namespace

}  // namespace vek::pack
