#include "crypt/pbkdf2_sha256.h"

#include <cstring>

#include "base/grow_array.h"
#include "crypt/big_endian.h"
#include "crypt/hmac_sha256.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kBlockSize = 32;
constexpr size_t kChainSaltSize = 16;
constexpr uint32_t kChainExtraSteps = 16;

// PBKDF2's running values for block 1: the last tag U and the sum T of all,
// kept as big-endian words for HmacSha256::iterate().
class Pbkdf2Block {
 public:
  Pbkdf2Block(const uint8_t* password, size_t passwordLength, const uint8_t* salt,
              size_t saltLength, const Sha256Path& path)
      : hmac_(password, passwordLength, path) {
    // The salt followed by the block number 1. A GrowArray rather than a
    // standard container: the module carries no exception machinery.
    GrowArray<uint8_t> first;
    first.resize(saltLength + 4);
    if (saltLength > 0) std::memcpy(first.data(), salt, saltLength);
    const uint8_t blockNumber[4] = {0, 0, 0, 1};
    std::memcpy(first.data() + saltLength, blockNumber, sizeof blockNumber);
    uint8_t tag[kBlockSize];
    hmac_.compute(first.data(), first.size(), tag);
    for (int i = 0; i < 8; i++) last_[i] = sum_[i] = readBigEndian32(tag + 4 * i);
    wipeMemory(tag, sizeof tag);
  }
  ~Pbkdf2Block() {
    wipeMemory(last_, sizeof last_);
    wipeMemory(sum_, sizeof sum_);
  }

  void step(uint32_t count) { hmac_.iterate(last_, sum_, count); }
  void copySum(uint8_t out[kBlockSize]) const {
    for (int i = 0; i < 8; i++) writeBigEndian32(out + 4 * i, sum_[i]);
  }

 private:
  HmacSha256 hmac_;
  uint32_t last_[8];
  uint32_t sum_[8];
};

}  // namespace

void pbkdf2HmacSha256(const uint8_t* password, size_t passwordLength, const uint8_t* salt,
                      size_t saltLength, uint32_t iterations, uint8_t out[32],
                      const Sha256Path& path) {
  Pbkdf2Block block(password, passwordLength, salt, saltLength, path);
  if (iterations > 1) block.step(iterations - 1);
  block.copySum(out);
}

void pbkdf2Chain(const uint8_t* password, size_t passwordLength, const uint8_t salt[16],
                 uint32_t iterations, uint8_t key[32], uint8_t hashKey[32],
                 uint8_t checkMaterial[32]) {
  Pbkdf2Block block(password, passwordLength, salt, kChainSaltSize, fastestSha256Path());
  if (iterations > 1) block.step(iterations - 1);
  block.copySum(key);
  block.step(kChainExtraSteps);
  block.copySum(hashKey);
  block.step(kChainExtraSteps);
  block.copySum(checkMaterial);
}

}  // namespace vek
