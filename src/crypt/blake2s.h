#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/blake2s_compress.h"

namespace vek {

// A BLAKE2s-256 state without a key: either a plain hash or one node of a
// BLAKE2sp tree. A block is compressed only once more input follows it, so
// the last block is always the one that finish compresses with the
// finalisation flags. Plain data: copying a hasher forks the stream.
class Blake2sHasher {
 public:
  static constexpr size_t kBlockSize = 64;
  static constexpr size_t kDigestSize = 32;

  // A plain BLAKE2s-256 hash.
  void begin();
  // A node of a BLAKE2sp tree: fanout 8, depth 2, inner length 32; leaves
  // have depth 0 and offsets 0 to 7, the root depth 1 and offset 0.
  void beginTreeNode(uint32_t nodeOffset, uint32_t nodeDepth, bool lastNode);

  void absorb(const void* data, size_t length);
  // Compresses the held block as the last one. The hasher must be begun
  // again before further use.
  void finish(uint8_t digest[kDigestSize]);

 private:
  void beginWithParameters(uint32_t word0, uint32_t word2, uint32_t word3, bool lastNode);
  void countBytes(uint32_t count);
  void compressFull(const uint8_t* block);

  Blake2sChain chain_;
  uint8_t buffer_[kBlockSize];
  uint32_t fill_;  // 0 to 64: a full block stays held until more input comes
  bool lastNode_;
};

}  // namespace vek
