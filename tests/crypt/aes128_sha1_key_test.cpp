#include "crypt/aes128_sha1_key.h"

#include <gtest/gtest.h>

#include <string>

#include "crypt/sha1.h"
#include "hex_text.h"

namespace vek {

namespace {

const uint8_t kSalt[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

struct KeyCase {
  std::u16string password;
  const uint8_t* salt;
  bool meetsInPlace;  // more than 64 input bytes
  const char* key;
  const char* iv;
};

std::u16string letters(size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; i++) text += char16_t(u'A' + i % 26);
  return text;
}

// Made by tests/crypt/make_sha1_key_vectors.py, which models the in-place
// rewrite on top of hashlib's SHA-1. The first password checks the UTF-16
// byte order; 28 characters and a salt are 64 bytes, the most that no
// round ever transforms in place; 40 characters and a salt (88 bytes) are
// first rewritten in the third round, at offset 10.
const KeyCase kCases[] = {
    {u"Gr\u00fc\u00dfe \u20ac1", nullptr, false, "fa15a602f038311cfd37b3254412fc48",
     "e419b06ce47ef3dac2cc12b69b8f4b59"},
    {std::u16string(28, u'a'), kSalt, false, "ed27cf55f1c4c708dd3c2e75ed071e4a",
     "17b4f3053ddbd7a8a2e64683a75bb9cc"},
    {u"0123456789012345678901234567890123456789", kSalt, true, "e8c1401089d7cfbc480d7af6a86e21ed",
     "be68e9a29fbe805200a4a607e9c62823"},
    {letters(127), nullptr, true, "f7156f4065193d2a3b308a8ca8fa15eb",
     "dda520e23db2997c29b51f72d9dae951"},
};

// The derivation with a hasher that never rewrites its input.
std::string plainKeyHex(const std::u16string& password, const uint8_t* salt) {
  std::string input;
  for (char16_t c : password) {
    input += char(c & 0xFF);
    input += char(c >> 8);
  }
  if (salt != nullptr) input.append(reinterpret_cast<const char*>(salt), 8);
  Sha1Hasher hasher;
  for (uint32_t i = 0; i < 0x40000; i++) {
    hasher.update(input.data(), input.size());
    const uint8_t round[3] = {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16)};
    hasher.update(round, 3);
  }
  uint8_t digest[Sha1Hasher::kDigestSize];
  hasher.result(digest);
  uint8_t key[16];
  for (size_t i = 0; i < 16; i++) key[i] = digest[(i & ~size_t(3)) + 3 - (i & 3)];
  return hexText(key, sizeof key);
}

// Where the input meets the in-place rewrite, plain hashing would give
// another key: the known answers then prove the rewrite is reproduced.
TEST(Aes128Sha1Key, KnownKeysAndIvs) {
  for (const KeyCase& c : kCases) {
    uint8_t key[16], iv[16];
    deriveKeyAes128Sha1(c.password.c_str(), c.salt, key, iv);
    EXPECT_EQ(hexText(key, sizeof key), c.key) << c.password.size() << " characters";
    EXPECT_EQ(hexText(iv, sizeof iv), c.iv) << c.password.size() << " characters";
    EXPECT_EQ(hexText(key, sizeof key) == plainKeyHex(c.password, c.salt), !c.meetsInPlace)
        << c.password.size() << " characters";
  }
}

}  // namespace

}  // namespace vek
