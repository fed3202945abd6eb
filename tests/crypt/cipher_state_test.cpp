/*
 * Checks how a CipherState turns a password, salt and iteration count into an AES key, and how it
 * then decrypts data in place. Expected keys come from calling pbkdf2HmacSha256 and
 * deriveKeyAes128Sha1 directly, and expected plaintext from a separate AesCbc started with those
 * keys. Every test calls setKey before any decrypt, since setKey settles the method and key that
 * decrypt uses. derivationCount tells a fresh derivation from one answered by the cache.
 */
#include "crypt/cipher_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "crypt/aes128_sha1_key.h"
#include "crypt/pbkdf2_sha256.h"

namespace vek {

namespace {

const uint8_t kSalt16[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const uint8_t kSalt8[8] = {9, 8, 7, 6, 5, 4, 3, 2};
const uint8_t kIv[16] = {0xA0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xAF};

ProtectedPassword passwordOf(const char16_t* text) {
  ProtectedPassword password;
  password.setText(text);
  return password;
}

// The cast wraps at 256, so index 36 gives 255 and index 37 gives 6. The count need not be a
// multiple of the 16-byte AES block.
std::vector<uint8_t> someBlocks(size_t count) {
  std::vector<uint8_t> data(count);
  for (size_t i = 0; i < count; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  return data;
}

TEST(CipherState, RefusesAnEmptyPasswordOrNoMethod) {
  CipherState state;
  // Each of the two calls breaks one condition only, first the password and then the method, so
  // each refusal is tested alone.
  EXPECT_FALSE(state.setKey(CipherState::kMethodAes256Pbkdf2, ProtectedPassword(), kSalt16, kIv, 1, nullptr,
                            nullptr));
  EXPECT_FALSE(state.setKey(0, passwordOf(u"pw"), kSalt16, kIv, 1, nullptr, nullptr));
  EXPECT_EQ(state.derivationCount(), 0u);
  auto data = someBlocks(32);
  const auto before = data;
  state.decrypt(data.data(), data.size());
  EXPECT_EQ(data, before);  // no method: nothing decrypted
}

TEST(CipherState, Pbkdf2KeyHashKeyAndCheckValue) {
  constexpr uint32_t kLog2 = 10;
  const char* utf8 = "p\xC3\xA4ss";  // "päss"
  uint8_t key[32], hashKey[32], material[32];
  // The password goes in as its five UTF-8 bytes, while setKey below gets UTF-16 text, so a match
  // also covers the conversion. With kLog2 at 10 the three runs take 1024, 1040 and 1056
  // iterations.
  pbkdf2HmacSha256(reinterpret_cast<const uint8_t*>(utf8), std::strlen(utf8), kSalt16, 16, 1u << kLog2, key);
  pbkdf2HmacSha256(reinterpret_cast<const uint8_t*>(utf8), std::strlen(utf8), kSalt16, 16, (1u << kLog2) + 16,
                   hashKey);
  pbkdf2HmacSha256(reinterpret_cast<const uint8_t*>(utf8), std::strlen(utf8), kSalt16, 16, (1u << kLog2) + 32,
                   material);
  uint8_t expectedCheck[8] = {};
  // Folds 32 bytes into 8: check byte 0 is material bytes 0, 8, 16 and 24 XORed together, so the
  // array has to start at zero.
  for (size_t i = 0; i < 32; ++i) expectedCheck[i % 8] ^= material[i];

  CipherState state;
  uint8_t gotHashKey[32], gotCheck[8];
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes256Pbkdf2, passwordOf(u"p\u00E4ss"), kSalt16, kIv, kLog2,
                           gotHashKey, gotCheck));
  EXPECT_EQ(std::memcmp(gotHashKey, hashKey, 32), 0);
  EXPECT_EQ(std::memcmp(gotCheck, expectedCheck, 8), 0);

  auto data = someBlocks(64 + 5);
  auto expected = data;
  AesCbc reference;
  ASSERT_TRUE(reference.start(key, 256, kIv));
  reference.decrypt(expected.data(), expected.size());
  // The second call gets 53 bytes, three blocks and 5 left over. It must chain from the last
  // ciphertext block of the first call; starting again from kIv would garble bytes 16 to 31.
  state.decrypt(data.data(), 16);  // in pieces, the chain carrying over
  state.decrypt(data.data() + 16, data.size() - 16);
  EXPECT_EQ(data, expected);
  EXPECT_EQ(std::memcmp(data.data() + 64, someBlocks(69).data() + 64, 5), 0);  // the remainder as it was
}

TEST(CipherState, Sha1KeyAndIvFromTheDerivation) {
  uint8_t key[16], iv[16];
  deriveKeyAes128Sha1(u"secret", kSalt8, key, iv);
  CipherState state;
  // The IV argument is null because this method derives the IV along with the key.
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes128Sha1, passwordOf(u"secret"), kSalt8, nullptr, 0, nullptr,
                           nullptr));
  auto data = someBlocks(48);
  auto expected = data;
  AesCbc reference;
  ASSERT_TRUE(reference.start(key, 128, iv));
  reference.decrypt(expected.data(), expected.size());
  state.decrypt(data.data(), data.size());
  EXPECT_EQ(data, expected);
}

TEST(CipherState, ALog2CountAbove24DerivesNothing) {
  CipherState state;
  uint8_t check[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  // setKey still returns true, so its result alone does not show that a key was derived.
  EXPECT_TRUE(state.setKey(CipherState::kMethodAes256Pbkdf2, passwordOf(u"pw"), kSalt16, kIv, 25, nullptr, check));
  EXPECT_EQ(state.derivationCount(), 0u);
  EXPECT_EQ(check[0], 0x55);  // not written
}

// Four entries per method, reused in turn: a fifth distinct derivation
// pushes out the first, which is then derived again.
TEST(CipherState, CachesTheLastFourDerivationsOfEachMethod) {
  CipherState state;
  uint8_t firstCheck[8], againCheck[8];
  const char16_t* passwords[] = {u"one", u"two", u"three", u"four", u"five"};
  // A failed ASSERT_TRUE in here leaves only the lambda, not the test.
  auto derive = [&](const char16_t* text, uint8_t* check) {
    ASSERT_TRUE(state.setKey(CipherState::kMethodAes256Pbkdf2, passwordOf(text), kSalt16, kIv, 4, nullptr, check));
  };
  derive(u"one", firstCheck);
  derive(u"one", againCheck);
  EXPECT_EQ(state.derivationCount(), 1u);
  EXPECT_EQ(std::memcmp(firstCheck, againCheck, 8), 0);  // the cached check value is the same
  uint8_t otherSalt[16] = {};
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes256Pbkdf2, passwordOf(u"one"), otherSalt, kIv, 4, nullptr,
                           nullptr));
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes256Pbkdf2, passwordOf(u"one"), kSalt16, kIv, 5, nullptr,
                           nullptr));
  EXPECT_EQ(state.derivationCount(), 3u);  // salt and count are part of the match
  // The entries now hold "one", the other salt and the count of 5. "two" takes the fourth, then
  // "three", "four" and "five" replace those three in that order: 3 + 4 = 7 derivations.
  for (const char16_t* text : passwords) derive(text, nullptr);  // "one" is still there
  EXPECT_EQ(state.derivationCount(), 7u);
  derive(u"five", nullptr);
  EXPECT_EQ(state.derivationCount(), 7u);
  derive(u"one", nullptr);  // pushed out by "three"
  EXPECT_EQ(state.derivationCount(), 8u);

  // A null salt matches another null salt, so the second call adds nothing to the count.
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes128Sha1, passwordOf(u"a"), nullptr, nullptr, 0, nullptr, nullptr));
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes128Sha1, passwordOf(u"a"), nullptr, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(state.derivationCount(), 9u);
  ASSERT_TRUE(state.setKey(CipherState::kMethodAes128Sha1, passwordOf(u"a"), kSalt8, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(state.derivationCount(), 10u);  // a salt where there was none is another key
}

}  // namespace

}  // namespace vek
