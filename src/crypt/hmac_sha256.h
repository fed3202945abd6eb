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
  HmacSha256(const void* key, size_t keyLength);

  // `digest` may be `data`.
  void compute(const void* data, size_t length, uint8_t digest[32]) const;

 private:
  Sha256Hasher inner_;
  Sha256Hasher outer_;
};

}  // namespace vek
