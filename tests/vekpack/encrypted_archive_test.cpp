// Archives written with a password, opened by the independent checker with
// the module's cipher primitives: the records, the password check, the
// keyed checksums, the walk over encrypted headers, and the data itself.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "crypt/crc32.h"
#include "pack_fixture.h"
#include "packed_decoding.h"

namespace vek::pack {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Not ASCII: the derivation takes the UTF-8 bytes.
const char kPassword[] = "p\xC3\xA4ss w\xC3\xB6rd";

// Repeatable text of exactly the given size that compresses well, being drawn from eight words. A
// linear congruential step, wrapping at 32 bits, drives it; the word comes from bits 16 to 18,
// because the lowest bits of such a generator repeat in short cycles. Seed 1 gives state
// 1103527590, whose upper half 16838 leaves 6 modulo 8, so the text starts with "header". The last
// word is cut to fit.
std::string proseLike(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"salt ", "key ", "block ", "chain ", "of ", "the ", "header\n", "data "};
  std::string text;
  uint32_t state = seed;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % 8];
  }
  text.resize(size);
  return text;
}

class EncryptedArchive : public PackTest {
 protected:
  // Writes a file into the tree and remembers its bytes under the name its entry will have,
  // without the "tree/" prefix.
  void put(const std::string& name, const std::string& bytes) {
    scratch.write("tree/" + name, bytes);
    expected[name] = bytes;
  }

  // Files around the block size, an empty one and a folder; a stream and a
  // descriptor on one file, and a comment.
  void putTree() {
    put("a.txt", "Quartz glyph jumps: the plain text that must not show");
    put("sub/block.bin", patternBytes(32, 1));
    // 32 bytes are exactly two cipher blocks and need no padding; 70001 bytes are padded to 70016.
    put("sub/odd.bin", patternBytes(70001, 2));
    put("empty", "");
    scratch.write("stream.bin", "stream contents, hidden as well");
    scratch.write("acl.bin", patternBytes(20, 3));
    scratch.write("comment.txt", ";script\nTitle=Setup of the plain comment");
    // The comment, the stream and the descriptor come back as entries named CMT, STM and ACL, so
    // they are looked up like files.
    expected["CMT"] = ";script\nTitle=Setup of the plain comment";
    expected["STM"] = "stream contents, hidden as well";
    expected["ACL"] = patternBytes(20, 3);
  }

  // Adds the password, the comment, the stream, the descriptor and last the tree to the given
  // options. Needs the files from putTree.
  std::vector<std::string> withTree(std::vector<std::string> options) {
    for (const char* option : {"--password", kPassword, "--kdf", "4", "--comment"}) options.push_back(option);
    options.push_back(scratch.text("comment.txt"));
    for (const char* option : {"--add-stream", "a.txt:ads=", "--add-acl", "a.txt="}) options.push_back(option);
    // The last four elements are now an option, its value, an option, its value. The value at size
    // - 3 is completed with the stream's path and the one at size - 1 with the descriptor's. This
    // has to happen before the tree is appended, which would shift both positions.
    options[options.size() - 3] += scratch.text("stream.bin");
    options[options.size() - 1] += scratch.text("acl.bin");
    options.push_back(scratch.text("tree"));
    return options;
  }

  // Bytes by entry name; its size is also the number of entries with data that a test expects.
  std::map<std::string, std::string> expected;
};

// The problems that do not contain the note. The checker does not unpack, so its remark on
// compressed data is expected, and the tests decode those entries themselves.
std::vector<std::string> problemsBut(const CheckedArchive& archive, const std::string& expectedNote) {
  std::vector<std::string> others;
  for (const std::string& problem : archive.problems) {
    if (problem.find(expectedNote) == std::string::npos) others.push_back(problem);
  }
  return others;
}

// Stored entries: the checker decrypts and verifies everything itself.
TEST_F(EncryptedArchive, StoredEntriesDecryptToTheirBytesUnderOneSalt) {
  putTree();
  for (bool headers : {false, true}) {
    SCOPED_TRACE(headers ? "encrypted headers" : "encrypted data");
    std::vector<std::string> options;
    if (headers) options.push_back("--encrypt-headers");
    const std::string bytes = pack(headers ? "h.vek" : "d.vek", withTree(options));
    const CheckedArchive archive = checkArchive(bytes, 0, kPassword);
    EXPECT_THAT(archive.problems, ElementsAre());
    EXPECT_EQ(archive.headerCrypt.present, headers);
    if (headers) {
      EXPECT_EQ(archive.headerCrypt.version, 0u);
      EXPECT_EQ(archive.headerCrypt.flags, 1u);
      EXPECT_EQ(archive.headerCrypt.kdfCount, 4u);
      EXPECT_TRUE(archive.headerCrypt.passwordMatches);
    }

    // Sets, so that their sizes tell how many different values were used.
    std::set<std::array<uint8_t, 16>> salts, ivs;
    size_t withData = 0;
    for (const CheckedEntry& entry : archive.entries) {
      SCOPED_TRACE(entry.name);
      if (entry.directory) {
        EXPECT_FALSE(entry.crypt.present);
        // Folders have no data to encrypt; they are not counted either.
        continue;
      }
      withData++;
      const auto original = expected.find(entry.name);
      ASSERT_NE(original, expected.end());
      // The decrypted data still has its padding at the end, so it is cut to the real size first.
      EXPECT_EQ(entry.data.substr(0, entry.unpackedSize), original->second);
      EXPECT_EQ(entry.unpackedSize, original->second.size());
      // The self-extractor reads its script without a password.
      const bool encrypted = entry.name != "CMT" || headers;
      ASSERT_EQ(entry.crypt.present, encrypted);
      if (!encrypted) continue;
      EXPECT_EQ(entry.crypt.version, 0u);
      EXPECT_EQ(entry.crypt.flags, 3u);
      EXPECT_EQ(entry.crypt.kdfCount, 4u);
      EXPECT_TRUE(entry.crypt.passwordMatches);
      // Rounded up to whole 16-byte blocks: 32 stays 32, 70001 becomes 70016, and the empty file
      // stays at 0 with no block of padding.
      EXPECT_EQ(entry.dataSize, (original->second.size() + 15) / 16 * 16);
      salts.insert(entry.crypt.salt);
      ivs.insert(entry.crypt.iv);
      // The checker found the MAC; the bare CRC is not what is stored.
      ASSERT_TRUE(entry.hasCrc);
      if (!original->second.empty()) {
        // The plain CRC32 of the contents: started from all ones and inverted at the end. Stored
        // like this, it would tell something about the contents without the password.
        EXPECT_NE(entry.crc, ~crc32Update(0xFFFFFFFF, original->second.data(), original->second.size()));
      }
    }
    // Catches an entry that is missing altogether, which the loop could not notice.
    EXPECT_EQ(withData, expected.size());
    // One salt for the whole archive, but an IV of its own for each encrypted entry. With seven
    // entries that is seven IVs when headers are encrypted, and six otherwise, since the comment
    // then stays plain.
    EXPECT_EQ(salts.size(), 1u);
    EXPECT_EQ(ivs.size(), expected.size() - (headers ? 0 : 1));
    if (headers) {
      EXPECT_EQ(archive.headerCrypt.salt, *salts.begin());
    }

    EXPECT_EQ(bytes.find("Quartz glyph"), std::string::npos);
    EXPECT_EQ(bytes.find("stream contents"), std::string::npos);
    // Compares two truths: the text must be absent when headers are encrypted and must be there
    // when they are not. The same goes for the file name below.
    EXPECT_EQ(bytes.find("Title=Setup") == std::string::npos, headers);
    EXPECT_EQ(bytes.find("sub/odd.bin") == std::string::npos, headers);
  }
}

TEST_F(EncryptedArchive, EncryptedHeadersEachTakeAnIvAndWholeBlocks) {
  putTree();
  const std::string bytes = pack("h.vek", withTree({"--encrypt-headers"}));
  const CheckedArchive archive = checkArchive(bytes, 0, kPassword);
  ASSERT_THAT(archive.problems, ElementsAre());
  for (const CheckedEntry& entry : archive.entries) {
    EXPECT_EQ((entry.dataOffset - entry.headerOffset) % 16, 0u) << entry.name;
    // The least possible is 32 bytes: 16 for the IV and one encrypted block.
    EXPECT_GE(entry.dataOffset - entry.headerOffset, 32u) << entry.name;
  }
  // The encryption header itself is plain, right after the signature.
  EXPECT_EQ(static_cast<uint8_t>(bytes[8 + 5]), 4u);

  const CheckedArchive withoutPassword = checkArchive(bytes);
  // Exactly one problem: without the key the walk cannot go on to the entries, so nothing else is
  // reported.
  EXPECT_THAT(withoutPassword.problems, ElementsAre(HasSubstr("no password was given")));
  const CheckedArchive wrongPassword = checkArchive(bytes, 0, "password");
  EXPECT_THAT(wrongPassword.problems, Contains(HasSubstr("is not the password's")));
}

TEST_F(EncryptedArchive, AWrongPasswordFailsTheCheckAndTheMacs) {
  putTree();
  // The headers are plain here, so the checker reaches the entries even with the wrong password,
  // and both the password check and the checksums get to fail.
  const CheckedArchive archive = checkArchive(pack("d.vek", withTree({})), 0, "Password");
  EXPECT_THAT(archive.problems, Contains(HasSubstr("is not the password's")));
  EXPECT_THAT(archive.problems, Contains(HasSubstr("data CRC32 mismatch")));
}

TEST_F(EncryptedArchive, TheSelfExtractorFindsAnEncryptedArchiveAfterItsModule) {
  putTree();
  // The module is 5003 bytes long, no multiple of 16, so the archive behind it starts at an
  // unaligned offset.
  const std::string module = "MZ" + patternBytes(5001, 3);
  scratch.write("module.exe", module);
  std::vector<std::string> options = withTree({"--encrypt-headers", "--sfx", scratch.text("module.exe")});
  const std::string sfx = pack("setup.exe", options);
  EXPECT_EQ(sfx.compare(0, module.size(), module), 0);
  // One signature only, right behind the module, where the search for the archive must end up.
  EXPECT_THAT(findSignatures(sfx), ElementsAre(module.size()));
  // The checker is told where the archive starts, as the module's bytes come first.
  EXPECT_THAT(checkArchive(sfx, module.size(), kPassword).problems, ElementsAre());
}

// Compressed entries: the checker decrypts, the module's decoder unpacks.
TEST_F(EncryptedArchive, CompressedEntriesDecryptAndDecode) {
  put("one.txt", proseLike(100000, 1));
  put("two.txt", proseLike(30000, 2));
  // Two bytes, so that an entry too short to gain from compression sits among the others.
  put("tiny.txt", "ab");
  const std::string comment = ";compressed\n" + proseLike(5000, 3);
  scratch.write("comment.txt", comment);
  const struct {
    const char* name;
    std::vector<std::string> options;
  } cases[] = {
      {"data", {"-m3"}},
      {"headers", {"-m3", "--encrypt-headers"}},
      {"solid blake2sp", {"-m5", "--solid", "--hash", "blake2sp", "--encrypt-headers"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> options = c.options;
    for (const char* option : {"--password", kPassword, "--kdf", "0", "--comment"}) options.push_back(option);
    options.push_back(scratch.text("comment.txt"));
    options.push_back(scratch.text("tree"));
    const CheckedArchive archive = checkArchive(pack("c.vek", options), 0, kPassword);
    // Anything else the checker reports, such as a failed password check, still fails the test.
    EXPECT_THAT(problemsBut(archive, "compressed data"), ElementsAre());

    // One decoder for all files of an archive, used in the order of the entries: in the solid case
    // each file continues from the history of those before it.
    Decoder decoder;
    size_t files = 0;
    for (const CheckedEntry& entry : archive.entries) {
      SCOPED_TRACE(entry.name);
      const std::string original = entry.name == "CMT" ? comment : expected[entry.name];
      ASSERT_EQ(entry.unpackedSize, original.size());
      std::string bytes = entry.data.substr(0, entry.unpackedSize);
      // Method 0 means stored, and the decrypted bytes are then already the contents.
      if ((entry.compression >> 7) & 7) {
        Decoder commentDecoder;
        // The comment gets a decoder of its own, so it leaves no history behind in the one the
        // files share.
        bytes = decodePacked(entry.name == "CMT" ? commentDecoder : decoder, entry.data, entry.compression,
                             entry.unpackedSize);
      }
      EXPECT_TRUE(bytes == original);
      EXPECT_TRUE(dataChecksumMatches(entry, bytes, kPassword));
      if (entry.name == "CMT") {
        EXPECT_NE((entry.compression >> 7) & 7, 0u);
        // Relies on the table above: the cases with more than one option are just those with
        // --encrypt-headers. A new case with two options but plain headers would need another
        // condition.
        EXPECT_EQ(entry.crypt.present, c.options.size() > 1);
        continue;
      }
      files++;
      ASSERT_TRUE(entry.crypt.present);
      // Stored as a MAC: the bare checksum no longer fits.
      CheckedEntry unkeyed = entry;
      // Without its encryption record the copy is checked against the bare checksum of the same
      // bytes. If that matched, the writer would have stored it unkeyed.
      unkeyed.crypt = CheckedCrypt();
      EXPECT_FALSE(dataChecksumMatches(unkeyed, bytes, kPassword));
    }
    EXPECT_EQ(files, expected.size());
  }
}

TEST_F(EncryptedArchive, PackedDataBeyondWhatIsHeldInMemoryIsEncryptedAsItStreams) {
  // 35651589 bytes, 5 past a block boundary, so the last block is a partial one that needs
  // padding.
  put("big.bin", patternBytes((34u << 20) + 5, 11));
  put("small.txt", proseLike(10000, 7));
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "solid" : "separate");
    std::vector<std::string> options = {"-m1", "--password", kPassword, "--kdf", "0", "--encrypt-headers"};
    if (solid) options.push_back("--solid");
    options.push_back(scratch.text("tree"));
    const CheckedArchive archive = checkArchive(pack("s.vek", options), 0, kPassword);
    EXPECT_THAT(problemsBut(archive, "compressed data"), ElementsAre());
    ASSERT_EQ(archive.entries.size(), 2u);
    const CheckedEntry& big = archive.entries[0];
    ASSERT_EQ(big.name, "big.bin");
    // Separate, the noise does not shrink and is stored instead.
    EXPECT_EQ(((big.compression >> 7) & 7) != 0, solid);
    // Holds for both runs: stored, the file takes 35651600 bytes, 11 of them padding.
    EXPECT_EQ(big.dataSize % 16, 0u);
    // Lives for one archive, so no history passes from the solid run to the separate one. A stored
    // entry does not touch it.
    Decoder decoder;
    for (const CheckedEntry& entry : archive.entries) {
      std::string bytes = entry.data.substr(0, entry.unpackedSize);
      if ((entry.compression >> 7) & 7) bytes = decodePacked(decoder, entry.data, entry.compression, entry.unpackedSize);
      EXPECT_TRUE(bytes == expected[entry.name]) << entry.name;
      EXPECT_TRUE(dataChecksumMatches(entry, bytes, kPassword)) << entry.name;
    }
  }
}

}  // namespace

}  // namespace vek::pack
