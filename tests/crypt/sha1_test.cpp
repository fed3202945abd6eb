#include "crypt/sha1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hex_text.h"

namespace vek {

namespace {

enum class Feed { kCopy, kInPlace };

// Hashes `message` in pieces; in place, the pieces come from a scratch copy
// that the hasher may rewrite.
std::string sha1Hex(const std::string& message, size_t pieceSize, Feed feed) {
  std::vector<uint8_t> bytes(message.begin(), message.end());
  Sha1Hasher hasher;
  for (size_t done = 0; done < bytes.size(); done += pieceSize) {
    const size_t length = std::min(pieceSize, bytes.size() - done);
    if (feed == Feed::kInPlace) {
      hasher.updateInPlace(bytes.data() + done, length);
    } else {
      hasher.update(bytes.data() + done, length);
    }
  }
  uint8_t digest[Sha1Hasher::kDigestSize];
  hasher.result(digest);
  return hexText(digest, sizeof digest);
}

struct Sha1Case {
  std::string message;
  const char* digest;
};

// The examples of the standard, and lengths around the padding and block
// boundaries (55 bytes still fit the length in the last block, 56 do not).
const Sha1Case kCases[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
     "mnopqrstnopqrstu",
     "a49b2446a02c645bf419f995b67091253a04a259"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
    {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
    {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
    {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
    {std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
    {std::string(120, 'a'), "f34c1488385346a55709ba056ddd08280dd4c6d6"},
};

// Rewriting a block after it was hashed must not change the digest.
TEST(Sha1, KnownAnswersInAnyPieceSizeEitherWay) {
  for (const Sha1Case& c : kCases) {
    for (Feed feed : {Feed::kCopy, Feed::kInPlace}) {
      for (size_t pieceSize : {size_t(1000000), size_t(1), size_t(3), size_t(63), size_t(64),
                               size_t(65), size_t(200)}) {
        EXPECT_EQ(sha1Hex(c.message, pieceSize, feed), c.digest)
            << c.message.size() << " bytes in pieces of " << pieceSize
            << (feed == Feed::kInPlace ? " in place" : "");
      }
    }
  }
}

// With 10 bytes held, 200 more complete the internal block with their first
// 54; the blocks at 54 and 118 are transformed where they lie and the last
// 18 bytes are held. The rewritten bytes (W[64..79] of each block) were made
// by tests/crypt/make_sha1_key_vectors.py, the digest by its hashlib.
TEST(Sha1, InPlaceUpdateRewritesExactlyTheBlocksTransformedInTheCallersBuffer) {
  std::vector<uint8_t> original(200);
  for (size_t i = 0; i < original.size(); i++) original[i] = uint8_t(7 * i + 1);
  std::vector<uint8_t> bytes = original;

  Sha1Hasher hasher;
  hasher.update("0123456789", 10);
  hasher.updateInPlace(bytes.data(), bytes.size());
  uint8_t digest[Sha1Hasher::kDigestSize];
  hasher.result(digest);

  EXPECT_EQ(hexText(digest, sizeof digest), "a7270e0a48ffafc6e4d4bc2af1ab535833662fec");
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 54, original.begin()));
  EXPECT_EQ(hexText(bytes.data() + 54, 128),
            "1293378cbc3a87120c10746cc47ffff3b185fb4f1377ceed34ca331485f3b2c9"
            "59bb6d9b731991bfe8762178adda74df5eed9d58b44b7ef420515d81cbdbe338"
            "9bd3b6cd75524dd5041995452617bb38d369f7e0b3b5414b3cce9b72e1fabec7"
            "43bb8109d0cdf5a56cfabfe6e9aa6cdc9c0d4172a48b2c30ba397f89c949b7ea");
  EXPECT_TRUE(std::equal(bytes.begin() + 182, bytes.end(), original.begin() + 182));
}

// Even with nothing held, the first block goes through the internal block:
// exactly 64 or 127 bytes leave the caller's buffer as it was.
TEST(Sha1, InPlaceUpdateLeavesTheBlockThatFillsTheInternalOne) {
  for (size_t length : {size_t(64), size_t(127)}) {
    const std::vector<uint8_t> original(length, 0x5A);
    std::vector<uint8_t> bytes = original;
    Sha1Hasher hasher;
    hasher.updateInPlace(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, original) << length << " bytes";
  }
}

TEST(Sha1, ChainingWordsAreTheDigestBigEndian) {
  Sha1Hasher hasher;
  hasher.update("abc", 3);
  uint8_t digest[Sha1Hasher::kDigestSize];
  hasher.result(digest);
  const uint32_t expected[5] = {0xa9993e36, 0x4706816a, 0xba3e2571, 0x7850c26c, 0x9cd0d89d};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(hasher.chainingWord(i), expected[i]) << "h" << i;
}

// A copy taken in the middle of a message finishes on its own; the original
// goes on unchanged.
TEST(Sha1, CopyTakesADigestOfThePrefix) {
  Sha1Hasher hasher;
  hasher.update("ab", 2);
  Sha1Hasher prefix = hasher;
  uint8_t digest[Sha1Hasher::kDigestSize];
  prefix.result(digest);
  EXPECT_EQ(hexText(digest, sizeof digest), "da23614e02469a0d7c7bd1bdab5c9c474b1904dc");
  hasher.update("c", 1);
  hasher.result(digest);
  EXPECT_EQ(hexText(digest, sizeof digest), kCases[1].digest);
}

TEST(Sha1, InitStartsAFreshMessageAfterResult) {
  Sha1Hasher hasher;
  uint8_t digest[Sha1Hasher::kDigestSize];
  hasher.update("something else", 14);
  hasher.result(digest);
  hasher.init();
  hasher.update(nullptr, 0);
  hasher.update("abc", 3);
  hasher.result(digest);
  EXPECT_EQ(hexText(digest, sizeof digest), kCases[1].digest);
}

}  // namespace

}  // namespace vek
