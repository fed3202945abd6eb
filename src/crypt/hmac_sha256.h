#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/sha256.h"

namespace vek {

// HMAC-SHA-256 (RFC 2104, 64-byte block): a key longer than 64 bytes is
// replaced by its SHA-256. Writes the full 32-byte tag; callers that want a
// shorter tag use its first bytes. Every copy of the key and the inner
// state is wiped before returning. Null pointers are allowed with length 0.
void computeHmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                       uint8_t digest[32]);

// HMAC-SHA-256 under one key for many messages: the two padded key blocks
// are hashed once, which saves two block compressions per tag (half the
// work for short messages, as in PBKDF2). Wiped when destroyed.
class HmacSha256 {
 public:
  // Another `path` than the fastest is for the tests and the benchmark.
  HmacSha256(const void* key, size_t keyLength, const Sha256Path& path = fastestSha256Path());
  ~HmacSha256();
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  // `digest` may be `data`.
  void compute(const void* data, size_t length, uint8_t digest[32]) const;

  // PBKDF2's inner loop, `count` times: last = HMAC(last), sum ^= last, on
  // 32-byte values held as their eight big-endian words. Each tag then
  // costs just its two compressions: the padding is built once and nothing
  // is converted to bytes or wiped per tag (see Sha256IterateHmac).
  void iterate(uint32_t last[8], uint32_t sum[8], uint32_t count) const;

 private:
  const Sha256Path& path_;
  // Chaining states after the padded key XOR 0x36 and XOR 0x5C.
  uint32_t innerState_[8];
  uint32_t outerState_[8];
};

}  // namespace vek
