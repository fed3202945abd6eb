/*
 * Queues the transforms a stream requests and applies them as decoded data leaves the circular
 * window. A record is read with a start relative to the write position, and queueing turns that
 * into a window position. Flushing then walks the queue in order, writing plain ranges between
 * blocks and passing copied blocks through applyFilter50. Positions wrap through windowMask_, so
 * distances are masked differences, and flushedPos_ equal to writePos_ means nothing is pending.
 */
#include <algorithm>

#include "decode/decoder.h"

namespace vek {

namespace {

// More pending filters than this mean damaged data.
constexpr size_t kMaxQueuedFilters = 8192;

// Two bits give the byte count less one, then the bytes follow lowest first: tag 1 with bytes
// 0x34, 0x12 yields 0x1234.
uint32_t readCountedNumber(BitReader& input) {
  const uint32_t bytes = input.readBits(2) + 1;
  uint32_t value = 0;
  for (uint32_t i = 0; i < bytes; i++) value |= input.readBits(8) << (8 * i);
  return value;
}

}  // namespace

void readFilterRecord50(BitReader& input, FilterRecord& record) {
  record.blockStart = readCountedNumber(input);
  record.blockLength = readCountedNumber(input);
  record.kind = static_cast<uint8_t>(input.readBits(3));
  record.channels = record.kind == KindDelta ? static_cast<uint8_t>(input.readBits(5) + 1) : 0;
  record.nextWindow = false;
}

bool Decoder::readFilterRecord(FilterRecord& record) {
  if (input_.pos > dataEnd_ - 16 && !refillInput()) return false;
  readFilterRecord50(input_, record);
  return true;
}

void Decoder::queueFilter(FilterRecord record) {
  // A flush may free no slot when the blocks are still incomplete; the whole queue is then
  // discarded to keep it bounded.
  if (filters_.size() >= kMaxQueuedFilters) {
    flushWindow();
    if (filters_.size() >= kMaxQueuedFilters) filters_.resize(0);
  }
  // An offset that reaches past the unwritten data lies in the next pass.
  record.nextWindow = flushedPos_ != writePos_ &&
                      ((flushedPos_ - writePos_) & windowMask_) <= record.blockStart;
  // With a 4096-byte window, flushedPos_ 100 and writePos_ 300, a relative start of 3896 lands on
  // 100, still unwritten, so the test above flags it.
  record.blockStart = (writePos_ + record.blockStart) & windowMask_;
  filters_.push(record);
}

void Decoder::copyWindowBytes(uint32_t start, uint32_t length, uint8_t* destination) {
  uint32_t copied = 0;
  while (copied < length) {
    const uint32_t pos = (start + copied) & windowMask_;
    uint32_t pieceLength;
    const uint8_t* piece =
        windowPiece(pos, std::min(length - copied, windowSize_ - pos), pieceLength);
    std::memcpy(destination + copied, piece, pieceLength);
    copied += pieceLength;
  }
}

// Filters need contiguous input and may change it in place, so they get a copy and the window
// keeps the decoded bytes.
void Decoder::copyBlockOut(uint32_t start, uint32_t length) {
  filterInput_.resize(length);
  copyWindowBytes(start, length, filterInput_.data());
}

// Writes the window from flushedPos_ to writePos_, filtered blocks through
// their filters. A block that is not complete yet holds back everything
// from its start on.
void Decoder::flushWindow() {
  writePos_ &= windowMask_;
  const uint32_t full = (writePos_ - flushedPos_) & windowMask_;
  uint32_t written = flushedPos_;
  uint32_t left = full;
  bool stopped = false;
  for (size_t i = 0; i < filters_.size(); i++) {
    FilterRecord& filter = filters_[i];
    if (filter.kind == KindDone) continue;
    if (filter.nextWindow) {
      // Clearing the flag only makes the record eligible for a later flush; this one still skips
      // it.
      if (((filter.blockStart - flushedPos_) & windowMask_) <= full) filter.nextWindow = false;
      continue;
    }
    if (((filter.blockStart - written) & windowMask_) >= left) continue;
    if (written != filter.blockStart) {
      writeRange(written, filter.blockStart);
      written = filter.blockStart;
      left = (writePos_ - written) & windowMask_;
    }
    if (filter.blockLength > left) {
      flushedPos_ = written;
      for (size_t j = i; j < filters_.size(); j++) {
        if (filters_[j].kind != KindDone) filters_[j].nextWindow = false;
      }
      stopped = true;
      break;
    }
    if (filter.blockLength > 0) {
      copyBlockOut(filter.blockStart, filter.blockLength);
      const uint8_t* result = applyFilter50(filterInput_.data(), filter.blockLength, filter,
                                            static_cast<uint32_t>(producedSize_), deltaOutput_);
      filter.kind = KindDone;
      // Filtered blocks go out whole, past expectedSize too.
      if (result != nullptr) sink_->writeUnpacked(result, filter.blockLength);
    }
    // Dropped blocks count too, so the file offsets given to later filters include them.
    producedSize_ += filter.blockLength;
    written = (filter.blockStart + filter.blockLength) & windowMask_;
    left = (writePos_ - written) & windowMask_;
  }

  size_t kept = 0;
  for (size_t i = 0; i < filters_.size(); i++) {
    if (filters_[i].kind != KindDone) filters_[kept++] = filters_[i];
  }
  filters_.resize(kept);

  if (!stopped) {
    writeRange(written, writePos_);
    flushedPos_ = writePos_;
  }

  // The next limit is at most kWriteOutSize ahead, but never beyond held-back data. If it wraps
  // onto writePos_ itself, flushedPos_ serves instead.
  flushLimit_ = (writePos_ + std::min(windowSize_, kWriteOutSize)) & windowMask_;
  if (flushLimit_ == writePos_ ||
      (flushedPos_ != writePos_ &&
       ((flushedPos_ - writePos_) & windowMask_) < ((flushLimit_ - writePos_) & windowMask_))) {
    flushLimit_ = flushedPos_;
  }
}

}  // namespace vek
