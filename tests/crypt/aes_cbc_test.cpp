/*
 * Checks AES decryption in CBC mode against published vectors and compares its block paths with
 * each other. A key is first expanded into AesDecryptionKeys; a path then decrypts blocks in place
 * and updates a 16-byte chain that carries the last ciphertext block into the next call. AesCbc
 * wraps these steps: start takes the key, its length in bits and an optional IV, and decrypt can
 * then be called piece by piece. Pieces must come in stream order, because each one needs the
 * chain left by the one before.
 */
#include "crypt/aes_cbc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "crypt/aes_decryption.h"
#include "hash_test_data.h"

namespace vek {

namespace {

using DecryptFunction = void (*)(const AesDecryptionKeys&, uint8_t*, uint8_t*, size_t);

struct DecryptPath {
  const char* name;
  // Takes the keys, the chain, the data and a count of blocks, not bytes. Both the chain and the
  // data are changed.
  DecryptFunction decrypt;
};

// The block paths this processor can run.
std::vector<DecryptPath> availablePaths() {
  std::vector<DecryptPath> paths = {{"tables", aesCbcDecryptTables}};
#if VEK_X86
  // This path exists only in x86 builds, and a processor without the AES instructions would fault
  // on it, so it is listed only after the check at run time.
  if (aesInstructionsAvailable()) paths.push_back({"instructions", aesCbcDecryptInstructions});
#endif
  return paths;
}

struct AesCase {
  const char* name;
  // Hex text whose length sets the key size: 32 digits are 16 bytes or 128 bits, 64 digits are 256
  // bits.
  const char* key;
  const char* iv;  // null: no IV given, which means 16 zero bytes
  const char* ciphertext;
  const char* plaintext;
};

// 128 digits, that is 64 bytes or four blocks, shared by the CBC cases of all three key sizes.
const char* const kSp800Plaintext =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kSp800Iv = "000102030405060708090a0b0c0d0e0f";

// FIPS-197 appendix C (one block; with no IV, CBC's first block is the bare
// cipher) and SP 800-38A F.2.2, F.2.4 and F.2.6 (four chained blocks).
const AesCase kCases[] = {
    {"fips197-128", "000102030405060708090a0b0c0d0e0f", nullptr,
     "69c4e0d86a7b0430d8cdb78070b4c55a", "00112233445566778899aabbccddeeff"},
    {"fips197-192", "000102030405060708090a0b0c0d0e0f1011121314151617", nullptr,
     "dda97ca4864cdfe06eaf70a0ec0d7191", "00112233445566778899aabbccddeeff"},
    {"fips197-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", nullptr,
     "8ea2b7ca516745bfeafc49904b496089", "00112233445566778899aabbccddeeff"},
    {"cbc-128", "2b7e151628aed2a6abf7158809cf4f3c", kSp800Iv,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7",
     kSp800Plaintext},
    {"cbc-192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", kSp800Iv,
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd",
     kSp800Plaintext},
    {"cbc-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", kSp800Iv,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b",
     kSp800Plaintext},
};

const AesCase& cbc256Case() {
  // Index 5 is the cbc-256 row, so a row inserted before it would change the case. The piecewise
  // tests rely on its four blocks.
  return kCases[5];
}

// Starts `aes` on the case's key and IV.
void startCase(AesCbc& aes, const AesCase& c) {
  const std::vector<uint8_t> key = fromHex(c.key);
  const std::vector<uint8_t> iv = c.iv ? fromHex(c.iv) : std::vector<uint8_t>();
  // A failed ASSERT leaves only this helper, so the calling test would still run on.
  ASSERT_TRUE(aes.start(key.data(), key.size() * 8, c.iv ? iv.data() : nullptr));
}

TEST(AesCbcTest, KnownAnswersOnEveryPath) {
  for (const AesCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> key = fromHex(c.key);
    // The block functions are handed a chain in every case, so a missing IV becomes 16 zero bytes
    // here, while AesCbc below gets a null pointer for it.
    const std::vector<uint8_t> iv = c.iv ? fromHex(c.iv) : std::vector<uint8_t>(16, 0);
    AesDecryptionKeys keys;
    ASSERT_TRUE(expandAesDecryptionKeys(key.data(), key.size() * 8, keys));
    for (const DecryptPath& path : availablePaths()) {
      SCOPED_TRACE(path.name);
      // Each path needs its own copy of data and chain, since decryption overwrites both.
      std::vector<uint8_t> data = fromHex(c.ciphertext);
      std::vector<uint8_t> chain = iv;
      path.decrypt(keys, chain.data(), data.data(), data.size() / 16);
      EXPECT_EQ(toHex(data.data(), data.size()), c.plaintext);
    }

    // The class, on whichever path this processor takes.
    AesCbc aes;
    startCase(aes, c);
    std::vector<uint8_t> data = fromHex(c.ciphertext);
    aes.decrypt(data.data(), data.size());
    EXPECT_EQ(toHex(data.data(), data.size()), c.plaintext);
  }
}

TEST(AesCbcTest, PiecesContinueTheChain) {
  // Each split adds up to the 64 bytes of ciphertext and cuts only between blocks. Every CBC block
  // is combined with the ciphertext block before it, which decryption in place has already
  // overwritten, so the second piece comes out right only if the chain kept that block.
  const std::vector<std::vector<size_t>> splits = {{16, 48}, {48, 16}, {32, 32}, {16, 16, 16, 16}};
  for (const std::vector<size_t>& split : splits) {
    AesCbc aes;
    startCase(aes, cbc256Case());
    std::vector<uint8_t> data = fromHex(cbc256Case().ciphertext);
    size_t done = 0;
    for (size_t piece : split) {
      aes.decrypt(data.data() + done, piece);
      done += piece;
    }
    EXPECT_EQ(toHex(data.data(), data.size()), kSp800Plaintext) << "first piece " << split[0];
  }
}

TEST(AesCbcTest, TrailingPartialBlockIsLeftAlone) {
  AesCbc aes;
  startCase(aes, cbc256Case());
  const std::vector<uint8_t> ciphertext = fromHex(cbc256Case().ciphertext);
  std::vector<uint8_t> data = ciphertext;

  // One block and 5 bytes of the next: the 5 stay ciphertext, and the chain
  // stays at the first block, so the rest decrypts from there.
  aes.decrypt(data.data(), 21);
  EXPECT_TRUE(std::equal(data.begin() + 16, data.end(), ciphertext.begin() + 16));
  // Seven bytes hold no full block, so neither the data nor the chain may change.
  aes.decrypt(data.data() + 16, 7);
  EXPECT_TRUE(std::equal(data.begin() + 16, data.end(), ciphertext.begin() + 16));
  // Resumes at byte 16, not 21, because the 5 bytes offered earlier were never consumed. The 48
  // bytes are the remaining three blocks.
  aes.decrypt(data.data() + 16, 48);
  EXPECT_EQ(toHex(data.data(), data.size()), kSp800Plaintext);
}

TEST(AesCbcTest, OtherKeySizesAreRefused) {
  // 64 bytes, so that even the 512-bit request has a full key behind it.
  const uint8_t key[64] = {};
  AesCbc aes;
  // 127, 129 and 255 lie right beside valid sizes, while 160 and 224 are whole bytes but still not
  // AES key sizes.
  for (size_t bits : {0, 64, 127, 129, 160, 224, 255, 512}) {
    EXPECT_FALSE(aes.start(key, bits, nullptr)) << bits;
  }
}

TEST(AesCbcTest, InstructionPathMatchesTablePath) {
#if VEK_X86
  if (!aesInstructionsAvailable()) GTEST_SKIP() << "no AES instructions on this processor";
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(20261215);
  auto randomBytes = [&](size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  };
  // Piece sizes in blocks that cross the instruction path's four-block
  // groups at different points.
  const size_t pieces[] = {1, 5, 4, 3, 9, 2, 13};
  // The pieces add up to 37 blocks or 592 bytes. For example, 9 is two groups of four and one
  // block over, while 3 and 2 never fill a group.
  size_t totalBlocks = 0;
  for (size_t piece : pieces) totalBlocks += piece;

  for (size_t keyBits : {128, 192, 256}) {
    SCOPED_TRACE(keyBits);
    const std::vector<uint8_t> key = randomBytes(keyBits / 8);
    const std::vector<uint8_t> iv = randomBytes(16);
    // Random bytes will do as ciphertext, because CBC decryption accepts any full blocks and only
    // the agreement of the two paths matters.
    const std::vector<uint8_t> ciphertext = randomBytes(16 * totalBlocks);
    AesDecryptionKeys keys;
    ASSERT_TRUE(expandAesDecryptionKeys(key.data(), keyBits, keys));

    std::vector<uint8_t> byTables = ciphertext;
    std::vector<uint8_t> tablesChain = iv;
    // The table path takes everything in one call while the other gets pieces, so the comparison
    // also covers the chain between calls.
    aesCbcDecryptTables(keys, tablesChain.data(), byTables.data(), totalBlocks);

    std::vector<uint8_t> byInstructions = ciphertext;
    std::vector<uint8_t> instructionsChain = iv;
    size_t done = 0;
    for (size_t piece : pieces) {
      // done counts blocks, so the byte offset is 16 times as large.
      aesCbcDecryptInstructions(keys, instructionsChain.data(), byInstructions.data() + 16 * done, piece);
      done += piece;
    }
    EXPECT_EQ(toHex(byInstructions.data(), byInstructions.size()), toHex(byTables.data(), byTables.size()));
    EXPECT_EQ(instructionsChain, tablesChain);
    // The last ciphertext block chains on to what follows.
    EXPECT_TRUE(std::equal(tablesChain.begin(), tablesChain.end(), ciphertext.end() - 16));
  }
#else
  GTEST_SKIP() << "only the table path exists on this processor";
#endif
}

}  // namespace

}  // namespace vek
