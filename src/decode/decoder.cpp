#include "decode/decoder.h"

#include <algorithm>
#include <cstdlib>

#include "base/thread_pool.h"
#include "decode/block_slot50.h"

namespace vek {

namespace {

// Reading stops this far before the end of the buffered data for a refill;
// no symbol with its extra bits is longer.
constexpr int32_t kRefillMargin = 30;
// Unread bytes move to the buffer's start only once this much is consumed.
constexpr int32_t kMoveThreshold = 0x4000;
// Readers may pass the data's end by a few bytes before they notice, and
// peek with 8-byte loads: the buffer has room for both behind its 32 KiB.
constexpr size_t kInputAllocation = 0x8000 + 3 + 16;

}  // namespace

Decoder::Decoder()
    : pool_(acquirePool()), inputBuffer_(new uint8_t[kInputAllocation]()) {
  input_.buffer = inputBuffer_.get();
  resetState(false);
}

Decoder::~Decoder() {
  releasePool(pool_);
  std::free(window_);
  resetFilters29(false);
}

void Decoder::decode(ByteSource& input, ByteSink& output, uint32_t methodVersion, bool solid) {
  // Nothing can be decoded before a window exists.
  if (windowSize_ == 0) return;
  source_ = &input;
  sink_ = &output;
  // Blocks are decoded on several threads only into one contiguous window,
  // and only for entries that are large enough to gain. Other versions
  // produce no output.
  if (methodVersion == 50) {
    if (threadCount >= 2 && !isSplit_ && expectedSize >= threadedMinSize) {
      decodeMethod50Mt(solid);
    } else {
      decodeMethod50(solid);
    }
    // The table slots hold the other method's alphabets now.
    tablesRead_ = false;
  } else if (methodVersion == 29) {
    decodeMethod29(solid);
  }
  source_ = nullptr;
  sink_ = nullptr;
}

void Decoder::resetState(bool solid) {
  if (!solid) {
    std::fill(std::begin(repDist_), std::end(repDist_), 0);
    lastLength_ = 0;
    clearTableSet(tables_);
    writePos_ = 0;
    flushedPos_ = 0;
    flushLimit_ = std::min(windowSize_, kWriteOutSize) & windowMask_;
  }
  filters_.resize(0);
  input_.pos = 0;
  input_.bit = 0;
  dataEnd_ = 0;
  safeLimit_ = 0;
  producedSize_ = 0;
  block_ = {};
  block_.blockSize = BlockHeader50::kNoBlock;
  if (!solid) {
    std::memset(oldLengths29_, 0, sizeof oldLengths29_);
    tablesRead_ = false;
    ppmEscape_ = 2;
    blockKind_ = BlockLz;
  }
  resetFilters29(solid);
}

bool Decoder::refillInput() {
  if (input_.pos > dataEnd_) return false;
  const bool inBlock = block_.blockSize != BlockHeader50::kNoBlock;
  // The block's end stays put in the data while the buffer moves under it.
  if (inBlock) block_.blockSize -= input_.pos - block_.blockStart;
  uint8_t* buffer = inputBuffer_.get();
  if (input_.pos > kMoveThreshold) {
    const int32_t left = dataEnd_ - input_.pos;
    std::memmove(buffer, buffer + input_.pos, static_cast<size_t>(left));
    input_.pos = 0;
    dataEnd_ = left;
  }
  int64_t got = 0;
  if (dataEnd_ < kInputSize) {
    got = source_->readPacked(buffer + dataEnd_, static_cast<size_t>(kInputSize - dataEnd_));
    if (got > 0) dataEnd_ += static_cast<int32_t>(got);
  }
  safeLimit_ = dataEnd_ - kRefillMargin;
  if (inBlock) {
    block_.blockStart = input_.pos;
    safeLimit_ = std::min(safeLimit_, block_.blockStart + block_.blockSize - 1);
  }
  return got != -1;
}

}  // namespace vek
