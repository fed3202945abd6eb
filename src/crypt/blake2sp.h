#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/blake2s.h"

namespace vek {

class ThreadPool;

// BLAKE2sp-256 without a key: the input is cut into 64-byte blocks, block k
// goes to leaf k mod 8, and a root hashes the eight leaf digests. Large
// updates may run the leaves on a thread pool. Plain data: copying a hasher
// forks the stream.
class Blake2spHasher {
 public:
  static constexpr size_t kDigestSize = 32;
  static constexpr uint32_t kLeafCount = 8;
  // One block for each leaf.
  static constexpr size_t kRowSize = kLeafCount * Blake2sHasher::kBlockSize;
  // Smaller updates run on the calling thread: a batch costs more than it saves.
  static constexpr size_t kThreadedMinimum = 4096;

  void begin();
  // With a pool and threadCount above 1, an update of at least
  // kThreadedMinimum bytes (after completing a started row) runs the leaves
  // on the pool in groups of up to threadCount (6 and 7 count as 4). Returns
  // when all of them are done.
  void absorb(const void* data, size_t length, ThreadPool* pool = nullptr,
              uint32_t threadCount = 1);
  // The digest of everything absorbed so far; the hasher may go on absorbing.
  void finish(uint8_t digest[kDigestSize]) const;

 private:
  void absorbRows(const uint8_t* data, size_t rows, ThreadPool* pool, uint32_t threadCount);

  Blake2sHasher leaves_[kLeafCount];
  Blake2sHasher root_;
  uint8_t row_[kRowSize];
  uint32_t rowFill_;  // 0 to kRowSize - 1 between calls
};

}  // namespace vek
