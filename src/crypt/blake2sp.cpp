#include "crypt/blake2sp.h"

#include <cstring>

#include "base/thread_pool.h"

namespace vek {

namespace {

// One leaf's share of whole rows: the blocks at 0, 512, 1024, ... from `data`.
struct LeafJob {
  Blake2sHasher* leaf;
  const uint8_t* data;
  size_t rows;
};

void runLeafJob(void* argument) {
  const LeafJob& job = *static_cast<LeafJob*>(argument);
  // Work on a copy on this thread's stack: the leaves lie next to each other,
  // and writing them in place from several threads would make the cores
  // fight over shared cache lines on every block.
  Blake2sHasher leaf = *job.leaf;
  const uint8_t* block = job.data;
  for (size_t r = 0; r < job.rows; r++) {
    // The compiler emits the hint only where the target has one.
    if (r + 1 < job.rows) __builtin_prefetch(block + Blake2spHasher::kRowSize, 0, 3);
    leaf.absorb(block, Blake2sHasher::kBlockSize);
    block += Blake2spHasher::kRowSize;
  }
  *job.leaf = leaf;
}

}  // namespace

void Blake2spHasher::begin() {
  rowFill_ = 0;
  root_.beginTreeNode(0, 1, true);
  for (uint32_t i = 0; i < kLeafCount; i++) {
    leaves_[i].beginTreeNode(i, 0, i == kLeafCount - 1);
  }
}

void Blake2spHasher::absorb(const void* data, size_t length, ThreadPool* pool,
                            uint32_t threadCount) {
  if (length == 0) return;  // data may be null then
  const uint8_t* in = static_cast<const uint8_t*>(data);
  if (rowFill_ > 0 && length >= kRowSize - rowFill_) {
    const size_t missing = kRowSize - rowFill_;
    std::memcpy(row_ + rowFill_, in, missing);
    absorbRows(row_, 1, nullptr, 1);
    rowFill_ = 0;
    in += missing;
    length -= missing;
  }
  const size_t rows = length / kRowSize;
  if (rows > 0) {
    const bool threaded = pool != nullptr && length >= kThreadedMinimum;
    absorbRows(in, rows, pool, threaded ? threadCount : 1);
  }
  const size_t rest = length % kRowSize;
  std::memcpy(row_ + rowFill_, in + rows * kRowSize, rest);
  rowFill_ += static_cast<uint32_t>(rest);
}

void Blake2spHasher::absorbRows(const uint8_t* data, size_t rows, ThreadPool* pool,
                                uint32_t threadCount) {
  LeafJob jobs[kLeafCount];
  for (uint32_t i = 0; i < kLeafCount; i++) {
    jobs[i] = LeafJob{&leaves_[i], data + i * Blake2sHasher::kBlockSize, rows};
  }
  // Groups of 6 or 7 would leave a second round of 2 or 1 leaves: 4 and 4
  // finish as soon.
  uint32_t group = threadCount == 6 || threadCount == 7 ? 4 : threadCount;
  if (group > kLeafCount) group = kLeafCount;
  if (group <= 1) {
    for (LeafJob& job : jobs) runLeafJob(&job);
    return;
  }
  for (uint32_t first = 0; first < kLeafCount; first += group) {
    for (uint32_t i = first; i < first + group && i < kLeafCount; i++) {
      pool->addTask(runLeafJob, &jobs[i]);
    }
    pool->waitAll();
  }
}

void Blake2spHasher::finish(uint8_t digest[kDigestSize]) const {
  Blake2sHasher root = root_;
  for (uint32_t i = 0; i < kLeafCount; i++) {
    Blake2sHasher leaf = leaves_[i];
    const size_t start = i * Blake2sHasher::kBlockSize;
    if (rowFill_ > start) {
      const size_t count = rowFill_ - start;
      leaf.absorb(row_ + start, count < Blake2sHasher::kBlockSize ? count : Blake2sHasher::kBlockSize);
    }
    uint8_t leafDigest[Blake2sHasher::kDigestSize];
    leaf.finish(leafDigest);
    root.absorb(leafDigest, sizeof(leafDigest));
  }
  root.finish(digest);
}

}  // namespace vek
