#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// SHA-256 (FIPS 180-4). A new hasher is ready for input; after result() it
// must be given init() again before it takes more. The state is wiped by
// result() and by the destructor, since it may hold key-derived bytes.
// Copies are allowed, so that HMAC can hash its padded key once and resume
// from that state; every copy wipes itself too.
class Sha256Hasher {
 public:
  static constexpr size_t kDigestSize = 32;
  static constexpr size_t kBlockSize = 64;

  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = default;
  Sha256Hasher& operator=(const Sha256Hasher&) = default;

  void init();
  // A null `data` is allowed when `length` is 0.
  void update(const void* data, size_t length);
  // Pads the message, writes its 32-byte digest and wipes the state.
  void result(uint8_t digest[kDigestSize]);

 private:
  void compressBlock(const uint8_t* block);

  uint32_t state_[8];
  // A member rather than a local, so that the wipe of the object also
  // clears the message schedule, which may be derived from key material.
  uint32_t schedule_[64];
  uint64_t messageLength_;  // bytes taken so far
  uint8_t buffer_[kBlockSize];
  size_t buffered_;
};

}  // namespace vek
