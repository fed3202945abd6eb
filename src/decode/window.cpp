#include <algorithm>
#include <cstdlib>
#include <new>

#include "base/error_state.h"
#include "decode/decoder.h"

namespace vek {

namespace {

constexpr uint32_t kMinWindow = 0x40000;
// Below this size a window that cannot be had in one block is not worth
// fragmenting: the machine is out of memory.
constexpr uint32_t kMinSplitWindow = 1u << 24;

}  // namespace

void Decoder::prepareWindow(uint32_t size, bool keepContents) {
  if (size == 0) failOutOfMemory();
  size = std::max(size, kMinWindow);
  if (size <= windowSize_) return;
  const bool keep = keepContents && windowSize_ != 0;
  // Fragments are only made fresh; their contents cannot be carried over.
  if (keep && isSplit_) throw std::bad_alloc();
  if (!isSplit_) {
    auto* grown = static_cast<uint8_t*>(allocateWindow(size));
    if (grown != nullptr) {
      if (keep) growWindowKeeping(grown, size);
      std::free(window_);
      window_ = grown;
      windowSize_ = size;
      windowMask_ = size - 1;
      return;
    }
    if (keep || size < kMinSplitWindow) throw std::bad_alloc();
    std::free(window_);
    window_ = nullptr;
  }
  // No window while the fragments are made, so that a failure leaves
  // nothing to decode into.
  windowSize_ = 0;
  windowMask_ = 0;
  split_.allocate(size, allocateWindow);
  isSplit_ = true;
  windowSize_ = size;
  windowMask_ = size - 1;
}

// Copies the old window into `grown` so that every byte keeps its distance
// from writePos_: in runs that end where either window wraps.
void Decoder::growWindowKeeping(uint8_t* grown, uint32_t size) {
  const uint32_t oldSize = windowSize_;
  uint32_t end = writePos_;
  uint32_t remaining = oldSize;
  while (remaining > 0) {
    uint32_t oldEnd = end & (oldSize - 1);
    uint32_t newEnd = end & (size - 1);
    if (oldEnd == 0) oldEnd = oldSize;
    if (newEnd == 0) newEnd = size;
    const uint32_t run = std::min({remaining, oldEnd, newEnd});
    std::memcpy(grown + newEnd - run, window_ + oldEnd - run, run);
    end -= run;
    remaining -= run;
  }
}

uint32_t Decoder::copyMatchMasked(uint32_t to, uint32_t length, uint32_t distance) {
  if (!isSplit_) {
    for (uint32_t i = 0; i < length; i++) {
      window_[to] = window_[(to - distance) & windowMask_];
      to = (to + 1) & windowMask_;
    }
    return to;
  }
  for (uint32_t i = 0; i < length; i++) {
    windowByte(to) = windowByte((to - distance) & windowMask_);
    to = (to + 1) & windowMask_;
  }
  return to;
}

uint8_t* Decoder::windowPiece(uint32_t pos, uint32_t length, uint32_t& pieceLength) {
  if (isSplit_) return split_.piece(pos, length, pieceLength);
  pieceLength = length;
  return window_ + pos;
}

void Decoder::writeRange(uint32_t from, uint32_t to) {
  if (to < from) {
    writeRange(from, windowSize_);
    from = 0;
  }
  while (from < to) {
    uint32_t length;
    const uint8_t* piece = windowPiece(from, to - from, length);
    emitOutput(piece, length);
    from += length;
  }
}

void Decoder::emitOutput(const uint8_t* bytes, size_t count) {
  if (producedSize_ >= expectedSize) return;
  const uint64_t room = expectedSize - producedSize_;
  sink_->writeUnpacked(bytes, static_cast<size_t>(std::min<uint64_t>(count, room)));
  producedSize_ += count;
}

}  // namespace vek
