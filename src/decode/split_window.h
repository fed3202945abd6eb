#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Hands out zero-filled window memory, or null when there is none; the
// memory is released with std::free. The decoder takes it as a seam so that
// a failing allocation, and with it the fragmented window, can be forced.
using WindowAllocator = void* (*)(size_t bytes);
void* allocateZeroedWindow(size_t bytes);

// A window made of up to 32 separately allocated fragments, for dictionaries
// too large to get as one block. Fragment 0 starts at window position 0.
class SplitWindow {
 public:
  static constexpr uint32_t kMaxFragments = 32;

  SplitWindow() = default;
  ~SplitWindow() { release(); }
  SplitWindow(const SplitWindow&) = delete;
  SplitWindow& operator=(const SplitWindow&) = delete;

  // Replaces the fragments by new ones covering `size` bytes. Throws
  // std::bad_alloc when they cannot be had; no fragment is held then.
  void allocate(uint32_t size, WindowAllocator allocator);
  void release();

  uint8_t& at(uint32_t pos) {
    uint32_t i = 0;
    while (ends_[i] <= pos) i++;
    return fragments_[i][pos - start(i)];
  }
  // The memory at `pos` and how much of `length` lies in its fragment.
  uint8_t* piece(uint32_t pos, uint32_t length, uint32_t& pieceLength);

  uint32_t fragmentCount() const { return count_; }
  uint32_t fragmentSize(uint32_t i) const { return ends_[i] - start(i); }

 private:
  uint32_t start(uint32_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

  uint8_t* fragments_[kMaxFragments] = {};
  // Cumulative end position of each fragment.
  uint32_t ends_[kMaxFragments] = {};
  uint32_t count_ = 0;
};

}  // namespace vek
