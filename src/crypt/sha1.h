#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// SHA-1 (FIPS 180-4). Besides the usual update it has updateInPlace, whose
// effect on the caller's buffer archive keys depend on (see there).
// A new hasher is ready for input; after result() it must be given init()
// again before it takes more. Copies are allowed, so that a digest can be
// taken in the middle of a message; every copy wipes itself when destroyed.
class Sha1Hasher {
 public:
  static constexpr size_t kDigestSize = 20;
  static constexpr size_t kBlockSize = 64;

  Sha1Hasher();
  ~Sha1Hasher();
  Sha1Hasher(const Sha1Hasher&) = default;
  Sha1Hasher& operator=(const Sha1Hasher&) = default;

  void init();
  // Never writes to `data`. A null `data` is allowed when `length` is 0.
  void update(const void* data, size_t length);
  // Hashes `data` like update, but WRITES TO IT: when the held bytes and
  // `length` reach a block, the first bytes complete the internal block,
  // and each further whole 64-byte block of `data` is transformed where it
  // lies and then overwritten with the last sixteen words of its message
  // schedule, W[64] to W[79], each little-endian (W[64 + k] in bytes 4k to
  // 4k + 3). The digest is still that of the bytes as they were when
  // hashed; callers that hash the same buffer again hash the new bytes.
  void updateInPlace(uint8_t* data, size_t length);
  // Pads the message and writes its 20-byte digest. The chaining words stay
  // readable until init(); the rest of the state is wiped.
  void result(uint8_t digest[kDigestSize]);
  // Chaining word h0 to h4 as left by result(): the digest holds them
  // big-endian, so the last digest byte is the low byte of h4.
  uint32_t chainingWord(size_t index) const { return state_[index]; }

 private:
  // `writeBack` is `data` for updateInPlace and null for update.
  void absorb(const uint8_t* data, size_t length, uint8_t* writeBack);
  void compressBlock(const uint8_t* block);
  void storeScheduleTail(uint8_t* block) const;

  uint32_t state_[5];
  // A member rather than a local: updateInPlace writes part of it out, and
  // the wipe of the object also clears it.
  uint32_t schedule_[80];
  uint64_t messageLength_;  // bytes taken so far
  uint8_t buffer_[kBlockSize];
  size_t buffered_;
};

}  // namespace vek
