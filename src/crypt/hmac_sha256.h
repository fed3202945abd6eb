#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// HMAC-SHA-256 (RFC 2104, 64-byte block): a key longer than 64 bytes is
// replaced by its SHA-256. Writes the full 32-byte tag; callers that want a
// shorter tag use its first bytes. Every copy of the key and the inner
// state is wiped before returning. Null pointers are allowed with length 0.
void computeHmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                       uint8_t digest[32]);

}  // namespace vek
