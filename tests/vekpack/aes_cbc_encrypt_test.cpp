/*
 * Checks AES-CBC encryption against published vectors and against the module's own decryption.
 * Known answers run through each block path the processor offers, and a long random run compares
 * those paths with the table path. Further tests take the stream class through split calls,
 * refused key sizes and round trips of random length. A path gets an expanded key schedule and a
 * chaining block, which it updates in place, so calls that continue one stream must share that
 * block.
 */
#include "aes_cbc_encrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "crypt/aes_cbc.h"

namespace vek::pack {

namespace {

// Takes two digits at a time, so "2b7e" gives 0x2b and 0x7e; the i + 1 bound drops an odd last
// digit.
std::vector<uint8_t> fromHex(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

using EncryptFunction = void (*)(const AesEncryptionKeys&, uint8_t*, uint8_t*, size_t);

struct EncryptPath {
  const char* name;
  EncryptFunction encrypt;
};

// The block paths this processor can run.
std::vector<EncryptPath> availablePaths() {
  // The table path is listed without a processor check, so the list is never empty.
  std::vector<EncryptPath> paths = {{"tables", aesCbcEncryptTables}};
#if VEK_X86
  if (aesInstructionsAvailable()) paths.push_back({"instructions", aesCbcEncryptInstructions});
#endif
  return paths;
}

struct EncryptCase {
  const char* name;
  const char* key;
  const char* iv;  // null: the bare cipher on one block
  const char* plaintext;
  const char* ciphertext;
};

const char* const kSp800Plaintext =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kSp800Iv = "000102030405060708090a0b0c0d0e0f";

// FIPS-197 appendix C.1 and C.3; SP 800-38A F.2.1 and F.2.5.
const EncryptCase kCases[] = {
    {"fips197-128", "000102030405060708090a0b0c0d0e0f", nullptr, "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"fips197-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", nullptr,
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"cbc-128", "2b7e151628aed2a6abf7158809cf4f3c", kSp800Iv, kSp800Plaintext,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"cbc-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", kSp800Iv,
     kSp800Plaintext,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

// With no IV, CBC's first block is the bare cipher.
TEST(AesCbcEncryption, KnownAnswersOnEveryPath) {
  for (const EncryptPath& path : availablePaths()) {
    for (const EncryptCase& c : kCases) {
      const std::vector<uint8_t> key = fromHex(c.key);
      AesEncryptionKeys keys;
      ASSERT_TRUE(expandAesEncryptionKeys(key.data(), key.size() * 8, keys));
      // A zero chaining block leaves the first plaintext block unchanged by the XOR, which is why
      // the bare cipher vectors can run through the CBC paths.
      std::vector<uint8_t> chain = c.iv ? fromHex(c.iv) : std::vector<uint8_t>(16, 0);
      std::vector<uint8_t> data = fromHex(c.plaintext);
      // Block by block: the chaining block must carry over.
      for (size_t at = 0; at < data.size(); at += 16) path.encrypt(keys, chain.data(), data.data() + at, 1);
      EXPECT_EQ(data, fromHex(c.ciphertext)) << path.name << " " << c.name;
      // CBC chains the next block to the last ciphertext block, so after the loop the chain must
      // equal the final 16 bytes of data.
      EXPECT_TRUE(std::equal(chain.begin(), chain.end(), data.end() - 16)) << path.name << " " << c.name;
    }
  }
}

TEST(AesCbcEncryption, TheBlockFunctionAndTheStreamAgree) {
  const EncryptCase& c = kCases[3];
  const std::vector<uint8_t> key = fromHex(c.key);
  std::vector<uint8_t> data = fromHex(c.plaintext);
  AesCbcEncryption aes;
  ASSERT_TRUE(aes.start(key.data(), key.size() * 8, fromHex(c.iv).data()));
  // The 64 bytes go in as 32 and 32, so the second call matches the vector only if the object kept
  // the chain left by the first.
  aes.encrypt(data.data(), 32);
  aes.encrypt(data.data() + 32, data.size() - 32);
  EXPECT_EQ(data, fromHex(c.ciphertext));

  AesEncryptionKeys keys;
  ASSERT_TRUE(expandAesEncryptionKeys(fromHex(kCases[0].key).data(), 128, keys));
  std::vector<uint8_t> block = fromHex(kCases[0].plaintext);
  // Source and destination are the same buffer, so this also covers encryption in place.
  aesEncryptBlock(keys, block.data(), block.data());
  EXPECT_EQ(block, fromHex(kCases[0].ciphertext));
}

TEST(AesCbcEncryption, PathsAgreeOnLongRuns) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(9);
  std::vector<uint8_t> key(32), iv(16), plain(16 * 1000);
  for (uint8_t& b : key) b = static_cast<uint8_t>(random());
  for (uint8_t& b : iv) b = static_cast<uint8_t>(random());
  for (uint8_t& b : plain) b = static_cast<uint8_t>(random());
  AesEncryptionKeys keys;
  ASSERT_TRUE(expandAesEncryptionKeys(key.data(), 256, keys));
  std::vector<uint8_t> reference = plain, chain = iv;
  aesCbcEncryptTables(keys, chain.data(), reference.data(), reference.size() / 16);
  for (const EncryptPath& path : availablePaths()) {
    // Each path works on its own copies, because encrypting overwrites both the data and the
    // chain.
    std::vector<uint8_t> data = plain, pathChain = iv;
    path.encrypt(keys, pathChain.data(), data.data(), data.size() / 16);
    EXPECT_EQ(data, reference) << path.name;
  }
}

TEST(AesCbcEncryption, RefusesOtherKeySizes) {
  const uint8_t key[32] = {};
  const uint8_t iv[16] = {};
  AesCbcEncryption aes;
  // 64 bits are whole bytes but no AES key size; 255 is one short of a valid one.
  EXPECT_FALSE(aes.start(key, 64, iv));
  EXPECT_FALSE(aes.start(key, 255, iv));
}

// The module's decryption must take back whatever the writer encrypts,
// including the remainder that does not fill a block and stays plain.
TEST(AesCbcEncryption, ModuleDecryptsWhatIsEncrypted) {
  std::mt19937 random(5);
  for (size_t keyBits : {128u, 192u, 256u}) {
    for (int round = 0; round < 20; round++) {
      // Lengths run from 0 to 299, so empty input, less than a block and uneven ends can occur:
      // 299 bytes are 18 blocks and 11 bytes that stay plain.
      std::vector<uint8_t> key(keyBits / 8), iv(16), plain(random() % 300);
      for (uint8_t& b : key) b = static_cast<uint8_t>(random());
      for (uint8_t& b : iv) b = static_cast<uint8_t>(random());
      for (uint8_t& b : plain) b = static_cast<uint8_t>(random());
      std::vector<uint8_t> data = plain;
      AesCbcEncryption encryption;
      ASSERT_TRUE(encryption.start(key.data(), keyBits, iv.data()));
      encryption.encrypt(data.data(), data.size());
      // Below 16 bytes there is no whole block to encrypt, so the data rightly equals the
      // plaintext.
      if (plain.size() >= 16) {
        EXPECT_NE(data, plain);
      }
      AesCbc decryption;
      // Decryption starts from the original IV and shares no state with the encryption object.
      ASSERT_TRUE(decryption.start(key.data(), keyBits, iv.data()));
      decryption.decrypt(data.data(), data.size());
      EXPECT_EQ(data, plain) << keyBits << " bits, " << plain.size() << " bytes";
    }
  }
}

}  // namespace

}  // namespace vek::pack
