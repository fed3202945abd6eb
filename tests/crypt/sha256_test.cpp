/*
 * Checks SHA-256 digests as hex text, against known answers and between compression paths.
 * sha256Hex feeds a message to a hasher in pieces of a chosen size, so one message can be split
 * across blocks in many ways. The known answers pin down every available path, and the random
 * messages then compare the second path with the portable one. The last three tests drive the
 * hasher directly, for resuming from a saved state, reuse after a result and empty updates.
 */
#include "crypt/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "crypt/sha256_constants.h"
#include "hex_text.h"
#include "sha256_paths.h"

namespace vek {

namespace {

// pieceSize must not be zero, or the loop would never advance. An empty message makes no update
// call at all, so its digest comes from padding alone.
std::string sha256Hex(const std::string& message, size_t pieceSize,
                      const Sha256Path& path = fastestSha256Path()) {
  Sha256Hasher hasher(path);
  for (size_t done = 0; done < message.size(); done += pieceSize) {
    // The last piece may be shorter: 65 bytes in pieces of 64 go in as 64 and then 1.
    hasher.update(message.data() + done, std::min(pieceSize, message.size() - done));
  }
  uint8_t digest[Sha256Hasher::kDigestSize];
  hasher.result(digest);
  return hexText(digest, sizeof digest);
}

struct Sha256Case {
  std::string message;
  const char* digest;
};

// The examples of the standard, and lengths around the padding boundaries
// (55 bytes still fit the length in the last block, 56 do not).
const Sha256Case kCases[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
     "mnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(57, 'a'), "f13b2d724659eb3bf47f2dd6af1accc87b81f09f59f2b75e5c0bed6589dfe8c6"},
    {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
};

TEST(Sha256, KnownAnswersInAnyPieceSizeOnEveryPath) {
  for (const NamedSha256Path& p : availableSha256Paths()) {
    SCOPED_TRACE(p.name);
    for (const Sha256Case& c : kCases) {
      // The first size passes each message whole, since none is longer; 63, 64 and 65 fall just
      // below, on and just above the 64-byte block.
      for (size_t pieceSize : {size_t(1000000), size_t(1), size_t(3), size_t(63), size_t(64), size_t(65)}) {
        EXPECT_EQ(sha256Hex(c.message, pieceSize, *p.path), c.digest)
            << c.message.size() << " bytes in pieces of " << pieceSize;
      }
    }
  }
}

// The paths read the message differently (the instructions swap its bytes
// in vector registers); lengths up to a few blocks, in piece sizes that
// split them into buffered and direct blocks differently, must give the
// same digests.
TEST(Sha256, InstructionPathMatchesPortableOnRandomMessages) {
  // The portable path is always first in the list, so paths[0] is the reference and paths[1], when
  // present, is the one under test.
  const std::vector<NamedSha256Path> paths = availableSha256Paths();
  if (paths.size() < 2) GTEST_SKIP() << "no SHA instructions on this processor";
  // A fixed seed gives the same messages on every run, so a failure can be repeated.
  std::mt19937 random(20261215);
  std::string message;
  // Runs from 0 to 257 bytes, which is one byte past four blocks.
  for (size_t length = 0; length <= 4 * Sha256Hasher::kBlockSize + 1; length++) {
    message.resize(length);
    for (char& c : message) c = static_cast<char>(random());
    for (size_t pieceSize : {size_t(1), size_t(7), size_t(64), size_t(100), size_t(1000)}) {
      EXPECT_EQ(sha256Hex(message, pieceSize, *paths[1].path), sha256Hex(message, pieceSize, *paths[0].path))
          << length << " bytes in pieces of " << pieceSize;
    }
  }
  message.resize(100000);
  for (char& c : message) c = static_cast<char>(random());
  // 4099 is 64 blocks and 3 bytes, so each piece starts 3 bytes further into a block than the one
  // before; the reference takes everything in one update.
  EXPECT_EQ(sha256Hex(message, 4099, *paths[1].path), sha256Hex(message, 100000, *paths[0].path));
}

// resume() must count the bytes before it in the padded length.
TEST(Sha256, ResumeContinuesAMessageAfterWholeBlocks) {
  const std::string message = std::string(128, 'q') + "tail";
  uint32_t state[8];
  std::copy(kSha256InitialState, kSha256InitialState + 8, state);
  // Advances the state over the first two blocks without a hasher, leaving the 4 bytes of the tail
  // for the resumed one.
  kSha256Portable.compressBlocks(state, reinterpret_cast<const uint8_t*>(message.data()), 2);
  Sha256Hasher hasher;
  hasher.resume(state, 128);
  hasher.update(message.data() + 128, message.size() - 128);
  uint8_t digest[Sha256Hasher::kDigestSize];
  hasher.result(digest);
  EXPECT_EQ(hexText(digest, sizeof digest), sha256Hex(message, message.size()));
}

// Bytes or a length left over from the first message would change the second digest. The expected
// value is taken by index, so "abc" must stay the second entry of kCases.
TEST(Sha256, InitStartsAFreshMessageAfterResult) {
  Sha256Hasher hasher;
  uint8_t digest[Sha256Hasher::kDigestSize];
  hasher.update("something else", 14);
  hasher.result(digest);
  hasher.init();
  hasher.update("abc", 3);
  hasher.result(digest);
  EXPECT_EQ(hexText(digest, sizeof digest), kCases[1].digest);
}

TEST(Sha256, EmptyUpdatesChangeNothing) {
  Sha256Hasher hasher;
  // A null pointer with length zero is passed both before any data and while a partial block of 2
  // bytes is pending.
  hasher.update(nullptr, 0);
  hasher.update("ab", 2);
  hasher.update(nullptr, 0);
  hasher.update("c", 1);
  uint8_t digest[Sha256Hasher::kDigestSize];
  hasher.result(digest);
  EXPECT_EQ(hexText(digest, sizeof digest), kCases[1].digest);
}

}  // namespace

}  // namespace vek
