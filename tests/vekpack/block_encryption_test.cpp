// Older-format archives written with a password, opened by the independent
// checker with the module's key derivation and AES: the flags and salts,
// the padded data, the sealed headers, and what a missing or wrong
// password shows.
#include <gmock/gmock.h>

#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Not ASCII: the key derivation takes the password as UTF-16.
const char kPassword[] = "p\xC3\xA4ss w\xC3\xB6rd";

class BlockEncryption : public PackTest {
 protected:
  void makeTree() {
    scratch.write("tree/a.txt", "Quartz glyph jumps: the plain text that must not show");
    scratch.write("tree/sub/block.bin", patternBytes(32, 1));
    scratch.write("tree/sub/odd.bin", patternBytes(70001, 2));
    scratch.write("tree/empty", "");
    scratch.makeFolder("tree/folder");
    scratch.write("comment.txt", ";script\nTitle=Setup of the comment");
  }
  std::string packEncrypted(std::vector<std::string> options) {
    for (const char* option : {"--format", "4", "--password", kPassword, "--comment"}) options.push_back(option);
    options.push_back(scratch.text("comment.txt"));
    options.push_back(scratch.text("tree"));
    return pack("a.vek", options);
  }
};

struct Layout {
  const char* label;
  std::vector<std::string> options;
  bool headers;
};

TEST_F(BlockEncryption, FilesDecryptToTheirBytesUnderOneSalt) {
  const Layout kLayouts[] = {
      {"data", {}, false},
      {"headers", {"--encrypt-headers"}, true},
      {"solid headers", {"--solid", "--encrypt-headers"}, true},
  };
  makeTree();
  const TreeSnapshot snapshot = snapshotTree(scratch.path("tree"));
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.label);
    const std::string bytes = packEncrypted(layout.options);
    const CheckedArchive archive = checkBlockArchive(bytes, 0, kPassword);
    ASSERT_THAT(archive.problems, ElementsAre());
    EXPECT_THAT(compareWithSnapshot(archive, snapshot), ElementsAre());
    EXPECT_EQ((archive.archiveFlags & 0x0080) != 0, layout.headers);

    const CheckedEntry* comment = nullptr;
    const CheckedEntry* salted = nullptr;
    for (const CheckedEntry& entry : archive.entries) {
      SCOPED_TRACE(entry.name);
      if (entry.type == 3) comment = &entry;
      // Folders have nothing to hide; the comment only with the headers.
      const bool encrypted = entry.type == 2 ? !entry.directory : layout.headers;
      EXPECT_EQ(entry.blockFlags & 0x0404, encrypted ? 0x0404u : 0u);
      if (!encrypted) continue;
      EXPECT_EQ(entry.dataSize, (entry.unpackedSize + 15) / 16 * 16);
      if (salted != nullptr) {
        EXPECT_EQ(entry.crypt.salt, salted->crypt.salt);
      }
      salted = &entry;
    }
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->data.substr(0, 4), std::string(";\0s\0", 4));
    const CheckedEntry* empty = findEntry(archive, "empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->dataSize, 0u);
    EXPECT_EQ(findEntry(archive, "a.txt")->data.substr(0, 12), "Quartz glyph");

    EXPECT_EQ(bytes.find("Quartz glyph"), std::string::npos);
    // The comment stays plain for the self-extractor's script unless the
    // headers hide everything.
    EXPECT_EQ(bytes.find("T\0i\0t\0l\0e\0", 0, 10) == std::string::npos, layout.headers);
    EXPECT_EQ(bytes.find("odd.bin") == std::string::npos, layout.headers);
  }
}

TEST_F(BlockEncryption, EveryArchiveTakesAFreshSalt) {
  makeTree();
  const CheckedArchive first = checkBlockArchive(packEncrypted({}), 0, kPassword);
  const CheckedArchive second = checkBlockArchive(packEncrypted({}), 0, kPassword);
  const CheckedEntry* firstEntry = findEntry(first, "a.txt");
  const CheckedEntry* secondEntry = findEntry(second, "a.txt");
  ASSERT_TRUE(firstEntry != nullptr && secondEntry != nullptr);
  EXPECT_NE(firstEntry->crypt.salt, secondEntry->crypt.salt);
}

// Without the password nothing past the plain parts can be checked; with a
// wrong one the data fails its CRC32 or the first sealed block its
// checksum.
TEST_F(BlockEncryption, AMissingOrWrongPasswordShows) {
  struct Case {
    const char* label;
    std::vector<std::string> options;
    std::string password;
    const char* problem;
  } kCases[] = {
      {"data, none", {}, "", "encrypted data without a password"},
      {"data, wrong", {}, "pass word", "data CRC32 mismatch"},
      {"headers, none", {"--encrypt-headers"}, "", "encrypted headers without a password"},
      {"headers, wrong", {"--encrypt-headers"}, "pass word", "block 1 at "},
  };
  makeTree();
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.label);
    const CheckedArchive archive = checkBlockArchive(packEncrypted(test.options), 0, test.password);
    EXPECT_THAT(archive.problems, Contains(HasSubstr(test.problem)));
  }
}

}  // namespace

}  // namespace vek::pack
