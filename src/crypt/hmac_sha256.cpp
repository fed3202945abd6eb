/*
 * Computes HMAC-SHA-256 tags from two saved hash states. The constructor absorbs the key block
 * XORed with 0x36 into one and with 0x5C into the other. compute continues copies of them and
 * leaves the originals untouched, so one object can serve many messages.
 */
#include "crypt/hmac_sha256.h"

#include <cstring>

#include "crypt/wipe_memory.h"

namespace vek {

void computeHmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                       uint8_t digest[32]) {
  HmacSha256(key, keyLength).compute(data, length, digest);
}

HmacSha256::HmacSha256(const void* key, size_t keyLength) {
  constexpr size_t kBlock = Sha256Hasher::kBlockSize;
  uint8_t blockKey[kBlock] = {};
  // A 65-byte key becomes its 32-byte hash followed by 32 zero bytes, while a 64-byte key fills
  // the block as it is.
  if (keyLength > kBlock) {
    Sha256Hasher keyHasher;
    keyHasher.update(key, keyLength);
    keyHasher.result(blockKey);
  } else if (keyLength > 0) {
    std::memcpy(blockKey, key, keyLength);
  }

  uint8_t pad[kBlock];
  for (size_t i = 0; i < kBlock; i++) pad[i] = blockKey[i] ^ 0x36;
  inner_.update(pad, kBlock);
  for (size_t i = 0; i < kBlock; i++) pad[i] = blockKey[i] ^ 0x5C;
  outer_.update(pad, kBlock);

  wipeMemory(blockKey, sizeof blockKey);
  wipeMemory(pad, sizeof pad);
}

void HmacSha256::compute(const void* data, size_t length, uint8_t digest[32]) const {
  Sha256Hasher hasher = inner_;
  hasher.update(data, length);
  uint8_t inner[Sha256Hasher::kDigestSize];
  hasher.result(inner);

  hasher = outer_;
  hasher.update(inner, sizeof inner);
  hasher.result(digest);
  wipeMemory(inner, sizeof inner);
}

}  // namespace vek
