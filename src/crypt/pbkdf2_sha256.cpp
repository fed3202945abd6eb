/*
 * Derives 32-byte values by iterating HMAC-SHA-256 over one running block. The Pbkdf2Block
 * constructor performs the first iteration, step adds more, and copySum reads the sum without
 * disturbing it. This lets pbkdf2Chain take three results from a single run instead of starting
 * again for each.
 */
#include "crypt/pbkdf2_sha256.h"

#include <cstring>
#include <vector>

#include "crypt/hmac_sha256.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kBlockSize = 32;
constexpr size_t kChainSaltSize = 16;
constexpr uint32_t kChainExtraSteps = 16;

// PBKDF2's running values for block 1: the last tag U and the sum T of all.
class Pbkdf2Block {
 public:
  Pbkdf2Block(const uint8_t* password, size_t passwordLength, const uint8_t* salt,
              size_t saltLength)
      : hmac_(password, passwordLength) {
    std::vector<uint8_t> first(salt, salt + saltLength);
    // PBKDF2 appends the block index to the salt as four big-endian bytes, here for block 1.
    const uint8_t blockNumber[4] = {0, 0, 0, 1};
    first.insert(first.end(), blockNumber, blockNumber + 4);
    hmac_.compute(first.data(), first.size(), last_);
    std::memcpy(sum_, last_, kBlockSize);
  }
  ~Pbkdf2Block() {
    wipeMemory(last_, sizeof last_);
    wipeMemory(sum_, sizeof sum_);
  }

  void step(uint32_t count) {
    for (uint32_t i = 0; i < count; i++) {
      hmac_.compute(last_, kBlockSize, last_);
      for (size_t j = 0; j < kBlockSize; j++) sum_[j] ^= last_[j];
    }
  }
  void copySum(uint8_t out[kBlockSize]) const { std::memcpy(out, sum_, kBlockSize); }

 private:
  HmacSha256 hmac_;
  uint8_t last_[kBlockSize];
  uint8_t sum_[kBlockSize];
};

}  // namespace

void pbkdf2HmacSha256(const uint8_t* password, size_t passwordLength, const uint8_t* salt,
                      size_t saltLength, uint32_t iterations, uint8_t out[32]) {
  Pbkdf2Block block(password, passwordLength, salt, saltLength);
  // The constructor has already done one iteration. The test also keeps a count of 0 from wrapping
  // round to 0xFFFFFFFF steps.
  if (iterations > 1) block.step(iterations - 1);
  block.copySum(out);
}

void pbkdf2Chain(const uint8_t* password, size_t passwordLength, const uint8_t salt[16],
                 uint32_t iterations, uint8_t key[32], uint8_t hashKey[32],
                 uint8_t checkMaterial[32]) {
  Pbkdf2Block block(password, passwordLength, salt, kChainSaltSize);
  if (iterations > 1) block.step(iterations - 1);
  block.copySum(key);
  // The sum runs on from `key`: with 1000 iterations the three outputs are the sums after 1000,
  // 1016 and 1032.
  block.step(kChainExtraSteps);
  block.copySum(hashKey);
  block.step(kChainExtraSteps);
  block.copySum(checkMaterial);
}

}  // namespace vek
