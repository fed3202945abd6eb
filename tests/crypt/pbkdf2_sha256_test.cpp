/*
 * Checks the PBKDF2 functions against fixed hexadecimal answers. pbkdf2HmacSha256 runs on each
 * available SHA-256 path, while pbkdf2Chain, which yields three values from one call, is also
 * compared with a separate pbkdf2HmacSha256 run.
 */
#include "crypt/pbkdf2_sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_text.h"
#include "sha256_paths.h"

namespace vek {

namespace {

// Returns a view into the string, not a copy, so the string must outlive the pointer. The length
// travels separately.
const uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Built from a C string, which would stop at a zero byte; none of these 16 is zero. It must stay
// above kCases, which copies it during initialization in definition order.
const std::string kSalt16 = "\xa0\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad\xae\xaf";

struct Pbkdf2Case {
  std::string password;
  std::string salt;
  uint32_t iterations;
  const char* block;
};

// RFC 7914 section 11 (the first 32 bytes of its 64), then values from
// Python's hashlib.pbkdf2_hmac: a password longer than the HMAC block (so
// hashed first) and a count of 0, which counts as 1.
const Pbkdf2Case kCases[] = {
    {"passwd", "salt", 1, "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5"},
    {"Password", "NaCl", 80000, "4ddc1f9a8753e5b38e315758593ec76038f07aaabca1c6f932638d0b67bc52f2"},
    {std::string(100, 'x'), kSalt16, 2,
     "87fc0ac60e6a068796f591f2847fcbdfff73b0b914eba7f8ecd69e78abb6e9df"},
    {"p", kSalt16, 0, "75647f037def803eb955e0fb73fda147a7353158542433a4cf5462e639392ce4"},
};

TEST(Pbkdf2HmacSha256, KnownBlocksOnEveryPath) {
  for (const NamedSha256Path& p : availableSha256Paths()) {
    for (const Pbkdf2Case& c : kCases) {
      uint8_t block[32];
      // The last argument forces one SHA-256 path; the calls in the chain test leave it at its
      // default.
      pbkdf2HmacSha256(bytesOf(c.password), c.password.size(), bytesOf(c.salt), c.salt.size(),
                       c.iterations, block, *p.path);
      EXPECT_EQ(hexText(block, sizeof block), c.block) << c.password << ", " << c.iterations << ", " << p.name;
    }
  }
}

// The three values are PBKDF2 blocks for n, n + 16 and n + 32 iterations
// (from hashlib.pbkdf2_hmac): one run, neither U nor T reset in between.
TEST(Pbkdf2Chain, ValuesArePbkdf2AfterNThenSixteenAndThirtyTwoMoreIterations) {
  struct Case {
    std::string password;
    uint32_t iterations;
    const char* key;
    const char* hashKey;
    const char* checkMaterial;
  };
  // The first row's key equals the block for count 0 in kCases, as both run one iteration over the
  // same password and salt.
  const Case cases[] = {
      {"p", 1, "75647f037def803eb955e0fb73fda147a7353158542433a4cf5462e639392ce4",
       "6d80329ca27384c47af898771bdf2df41fd1fc505a707f90f1b9ae408a64bd57",
       "91017a006b6a258fd988ee1b2e3bf66b1d5d770b385c5b5f0b00b4192cb96ba2"},
      {"chain password", 1u << 15, "c4e555fdef900bf6ce6d8b02057325b6dfdacfe79e651347b7066c6ee26cd32b",
       "cfddc0fe08d8dde82e454572b54fffc2085f10465b4de37df15b01694ecdf1dd",
       "8f6d7efcfa527a72fc04cc0c487f3297d1c297a1b6bac0076e2bf3d9cce656e6"},
  };
  for (const Case& c : cases) {
    uint8_t key[32], hashKey[32], checkMaterial[32];
    // No salt length is passed here, unlike in the call below.
    pbkdf2Chain(bytesOf(c.password), c.password.size(), bytesOf(kSalt16), c.iterations, key,
                hashKey, checkMaterial);
    EXPECT_EQ(hexText(key, 32), c.key) << c.iterations;
    EXPECT_EQ(hexText(hashKey, 32), c.hashKey) << c.iterations;
    EXPECT_EQ(hexText(checkMaterial, 32), c.checkMaterial) << c.iterations;

    uint8_t block[32];
    // Cross-checks the third value from a fresh start: 33 iterations for the first row, 32800 for
    // the second.
    pbkdf2HmacSha256(bytesOf(c.password), c.password.size(), bytesOf(kSalt16), kSalt16.size(),
                     c.iterations + 32, block);
    EXPECT_EQ(hexText(block, 32), c.checkMaterial) << c.iterations;
  }
}

}  // namespace

}  // namespace vek
