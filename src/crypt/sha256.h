#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/sha256_compress.h"

namespace vek {

// SHA-256 (FIPS 180-4). A new hasher is ready for input; after result() it
// must be given init() or resume() again before it takes more. The state is
// wiped by result() and by the destructor, since it may hold key-derived
// bytes. Copies are allowed; every copy wipes itself too.
class Sha256Hasher {
 public:
  static constexpr size_t kDigestSize = 32;
  static constexpr size_t kBlockSize = 64;

  // Compresses with fastestSha256Path().
  Sha256Hasher();
  explicit Sha256Hasher(const Sha256Path& path);
  ~Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = default;
  Sha256Hasher& operator=(const Sha256Hasher&) = default;

  void init();
  // Continues a message whose first `length` bytes, a whole number of
  // blocks, left the chaining `state` (HMAC's padded key, hashed once).
  void resume(const uint32_t state[8], uint64_t length);
  // A null `data` is allowed when `length` is 0.
  void update(const void* data, size_t length);
  // Pads the message, writes its 32-byte digest and wipes the state.
  void result(uint8_t digest[kDigestSize]);

 private:
  const Sha256Path* path_;
  uint32_t state_[8];
  uint64_t messageLength_;  // bytes taken so far
  uint8_t buffer_[kBlockSize];
  size_t buffered_;
};

}  // namespace vek
