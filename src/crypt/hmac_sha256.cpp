/*
 * Computes HMAC-SHA-256 with the key work done once. The constructor compresses the inner and
 * outer key pads into two saved states; compute resumes from them for each message, and iterate
 * passes them to the path's routine for repeated rounds.
 */
#include "crypt/hmac_sha256.h"

#include <cstring>

#include "crypt/sha256_constants.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kBlock = Sha256Hasher::kBlockSize;
constexpr size_t kTagSize = Sha256Hasher::kDigestSize;

}  // namespace

void computeHmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                       uint8_t digest[32]) {
  HmacSha256(key, keyLength).compute(data, length, digest);
}

HmacSha256::HmacSha256(const void* key, size_t keyLength, const Sha256Path& path) : path_(path) {
  uint8_t blockKey[kBlock] = {};
  // A key over 64 bytes is replaced by its 32-byte digest; shorter ones are zero-padded. An empty
  // key skips the copy, so its pointer may be null.
  if (keyLength > kBlock) {
    Sha256Hasher keyHasher(path);
    keyHasher.update(key, keyLength);
    keyHasher.result(blockKey);
  } else if (keyLength > 0) {
    std::memcpy(blockKey, key, keyLength);
  }

  uint8_t pad[kBlock];
  for (size_t i = 0; i < kBlock; i++) pad[i] = blockKey[i] ^ 0x36;
  std::memcpy(innerState_, kSha256InitialState, sizeof innerState_);
  path.compressBlocks(innerState_, pad, 1);
  for (size_t i = 0; i < kBlock; i++) pad[i] = blockKey[i] ^ 0x5C;
  std::memcpy(outerState_, kSha256InitialState, sizeof outerState_);
  path.compressBlocks(outerState_, pad, 1);

  wipeMemory(blockKey, sizeof blockKey);
  wipeMemory(pad, sizeof pad);
}

HmacSha256::~HmacSha256() {
  // These states are as sensitive as the key: they suffice to compute tags without it.
  wipeMemory(innerState_, sizeof innerState_);
  wipeMemory(outerState_, sizeof outerState_);
}

void HmacSha256::compute(const void* data, size_t length, uint8_t digest[32]) const {
  Sha256Hasher hasher(path_);
  // The pad block counts as hashed input, so a 3-byte message is finished with a total length of
  // 67 bytes.
  hasher.resume(innerState_, kBlock);
  hasher.update(data, length);
  uint8_t inner[kTagSize];
  hasher.result(inner);

  hasher.resume(outerState_, kBlock);
  hasher.update(inner, sizeof inner);
  hasher.result(digest);
  wipeMemory(inner, sizeof inner);
}

void HmacSha256::iterate(uint32_t last[8], uint32_t sum[8], uint32_t count) const {
  path_.iterateHmac(innerState_, outerState_, last, sum, count);
}

}  // namespace vek
