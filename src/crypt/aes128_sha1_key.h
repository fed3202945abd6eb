#pragma once
#include <cstdint>

namespace vek {

// The AES-128 key and IV of the SHA-1 archive encryption, from a password
// (zero-terminated UTF-16) and an optional 8-byte salt (null for none).
// 262,144 rounds each hash the password bytes (UTF-16 little-endian, then
// the salt) with Sha1Hasher::updateInPlace, always the same buffer, so
// blocks rewritten in one round are what later rounds hash; then the round
// number's three low bytes. Every 16,384th round gives one IV byte.
// Existing archives were keyed with the rewrite, so it stays.
void deriveKeyAes128Sha1(const char16_t* password, const uint8_t* salt, uint8_t key[16],
                         uint8_t iv[16]);

}  // namespace vek
