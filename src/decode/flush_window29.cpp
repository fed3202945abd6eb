#include <algorithm>

#include "decode/decoder.h"

namespace vek {

namespace {

void store32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

Decoder::FilterResult29 Decoder::runFilterCall29(FilterCall29& call) {
  uint8_t* memory = filterMemory_.get();
  uint8_t* global = memory + kFilterGlobal;
  FilterDef29& parent = filterDefs29_[call.parent];
  // What the previous run of this definition kept replaces the start of
  // the call's own extra data. The standard transforms never ask to keep
  // anything (the keep count stays 0), so today this carries nothing.
  copyExtraGlobal(call.extra, parent.carried.bytes, parent.carried.size);

  std::memset(global, 0, kFilterFixedGlobal);
  for (int i = 0; i < 7; i++) store32(global + 4 * i, call.registers[i]);
  store32(global + kGlobalBlockLength, call.blockLength);
  store32(global + kGlobalProducedLow, static_cast<uint32_t>(producedSize_));
  store32(global + kGlobalProducedHigh, static_cast<uint32_t>(producedSize_ >> 32));
  store32(global + kGlobalExecCount, call.execCount);
  if (call.extra.size > 0) {
    std::memcpy(global + kFilterFixedGlobal, call.extra.bytes,
                std::min(call.extra.size, kMaxFilterExtraGlobal));
  }

  uint32_t registers[7];
  std::copy(std::begin(call.registers), std::end(call.registers), registers);
  registers[6] = static_cast<uint32_t>(producedSize_);
  runStandardFilter29(call.kind, memory, registers);

  FilterResult29 result{load32(global + kGlobalResultOffset) & kFilterMemoryMask,
                        load32(global + kGlobalBlockLength) & kFilterMemoryMask};
  if (result.offset + result.size >= kFilterMemorySize) result = {0, 0};

  const uint32_t keep = std::min(load32(global + kGlobalKeepCount), kMaxFilterExtraGlobal);
  if (keep > 0) {
    copyExtraGlobal(parent.carried, global + kFilterFixedGlobal, keep);
  } else {
    releaseExtraGlobal(parent.carried);
  }
  releaseExtraGlobal(call.extra);
  call.used = false;
  return result;
}

// Copies `length` window bytes from `start` to the filter memory's start;
// the memory takes at most its size.
void Decoder::copyBlockToFilterMemory(uint32_t start, uint32_t length) {
  copyWindowBytes(start, std::min(length, kFilterMemorySize), filterMemory_.get());
}

// Writes the window from flushedPos_ to writePos_, filtered blocks through
// their filters. A block that is not complete yet holds back everything
// from its start on.
void Decoder::flushWindow29() {
  uint32_t written = flushedPos_;
  uint32_t left = (writePos_ - written) & windowMask_;
  for (size_t i = 0; i < filterCalls29_.size(); i++) {
    FilterCall29& call = filterCalls29_[i];
    if (!call.used) continue;
    if (call.nextWindow) {
      call.nextWindow = false;
      continue;
    }
    const uint32_t start = call.blockStart;
    const uint32_t length = call.blockLength;
    if (((start - written) & windowMask_) >= left) continue;
    if (written != start) {
      writeRange(written, start);
      written = start;
      left = (writePos_ - start) & windowMask_;
    }
    if (length > left) {
      for (size_t j = i; j < filterCalls29_.size(); j++) filterCalls29_[j].nextWindow = false;
      flushedPos_ = start;
      return;
    }

    copyBlockToFilterMemory(start, length);
    FilterResult29 result = runFilterCall29(call);
    // Further calls on the same block work on the previous one's result.
    while (i + 1 < filterCalls29_.size()) {
      FilterCall29& next = filterCalls29_[i + 1];
      if (!next.used || next.blockStart != start || next.blockLength != result.size ||
          next.nextWindow) {
        break;
      }
      if (result.offset != 0) {
        std::memmove(filterMemory_.get(), filterMemory_.get() + result.offset, result.size);
      }
      result = runFilterCall29(next);
      i++;
    }
    // Filtered blocks go out whole, past expectedSize too.
    sink_->writeUnpacked(filterMemory_.get() + result.offset, result.size);
    producedSize_ += result.size;
    written = (start + length) & windowMask_;
    left = (writePos_ - written) & windowMask_;
  }
  writeRange(written, writePos_);
  flushedPos_ = writePos_;
}

}  // namespace vek
