#include "crypt/hmac_sha256.h"

#include <cstring>

#include "crypt/sha256.h"
#include "crypt/wipe_memory.h"

namespace vek {

void computeHmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                       uint8_t digest[32]) {
  constexpr size_t kBlock = Sha256Hasher::kBlockSize;
  uint8_t blockKey[kBlock] = {};
  if (keyLength > kBlock) {
    Sha256Hasher keyHasher;
    keyHasher.update(key, keyLength);
    keyHasher.result(blockKey);
  } else if (keyLength > 0) {
    std::memcpy(blockKey, key, keyLength);
  }

  uint8_t pad[kBlock];
  for (size_t i = 0; i < kBlock; i++) pad[i] = blockKey[i] ^ 0x36;
  Sha256Hasher hasher;
  hasher.update(pad, kBlock);
  hasher.update(data, length);
  uint8_t inner[Sha256Hasher::kDigestSize];
  hasher.result(inner);

  for (size_t i = 0; i < kBlock; i++) pad[i] = blockKey[i] ^ 0x5C;
  hasher.init();
  hasher.update(pad, kBlock);
  hasher.update(inner, sizeof inner);
  hasher.result(digest);

  wipeMemory(blockKey, sizeof blockKey);
  wipeMemory(pad, sizeof pad);
  wipeMemory(inner, sizeof inner);
}

}  // namespace vek
