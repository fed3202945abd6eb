/*
 * Builds one logical window from separately allocated blocks and maps window positions to them
 * through their cumulative ends.
 */
#include "decode/split_window.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vek {

void* allocateZeroedWindow(size_t bytes) { return std::calloc(bytes, 1); }

namespace {

// Smaller fragments would waste the 32 slots on a window that is nearly
// out of memory anyway.
constexpr uint32_t kMinFragment = 1u << 22;

}  // namespace

void SplitWindow::allocate(uint32_t size, WindowAllocator allocator) {
  release();
  uint32_t total = 0;
  while (total < size) {
    if (count_ == kMaxFragments) {
      release();
      throw std::bad_alloc();
    }
    const uint32_t remaining = size - total;
    // Each fragment must cover at least an even share of the rest, or the slots would run out: 1
    // GiB with 32 free slots needs 32 MiB or more.
    const uint32_t minimum = std::max(remaining / (kMaxFragments - count_), kMinFragment);
    uint32_t chunk = remaining;
    void* memory = nullptr;
    for (;;) {
      if (chunk < minimum) {
        release();
        throw std::bad_alloc();
      }
      memory = allocator(chunk);
      if (memory != nullptr) break;
      // Retries about 3% smaller, so 1024 MiB is followed by 992 MiB.
      chunk -= chunk / 32;
    }
    total += chunk;
    fragments_[count_] = static_cast<uint8_t*>(memory);
    ends_[count_] = total;
    count_++;
  }
}

void SplitWindow::release() {
  for (uint32_t i = 0; i < count_; i++) {
    std::free(fragments_[i]);
    fragments_[i] = nullptr;
    ends_[i] = 0;
  }
  count_ = 0;
}

// `pos` must be below the window size, since the search ends only at a fragment that reaches past
// it.
uint8_t* SplitWindow::piece(uint32_t pos, uint32_t length, uint32_t& pieceLength) {
  uint32_t i = 0;
  while (ends_[i] <= pos) i++;
  pieceLength = std::min(length, ends_[i] - pos);
  return fragments_[i] + (pos - start(i));
}

}  // namespace vek
