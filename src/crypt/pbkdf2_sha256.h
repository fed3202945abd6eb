#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/sha256_compress.h"

namespace vek {

// First 32-byte block of PBKDF2-HMAC-SHA-256 (RFC 8018). An iteration
// count of 0 counts as 1. `path` is for the tests and the benchmark.
void pbkdf2HmacSha256(const uint8_t* password, size_t passwordLength, const uint8_t* salt,
                      size_t saltLength, uint32_t iterations, uint8_t out[32],
                      const Sha256Path& path = fastestSha256Path());

// One PBKDF2-HMAC-SHA-256 run over a 16-byte salt that yields three values
// in turn: `key` after `iterations` steps, `hashKey` 16 steps later and
// `checkMaterial` another 16 steps later (each is the PBKDF2 block 1 for
// that many iterations). An iteration count of 0 counts as 1.
void pbkdf2Chain(const uint8_t* password, size_t passwordLength, const uint8_t salt[16],
                 uint32_t iterations, uint8_t key[32], uint8_t hashKey[32],
                 uint8_t checkMaterial[32]);

}  // namespace vek
