#include "decode/decoder.h"
#include "decode/symbols50.h"
#include "format/alphabet50.h"

namespace vek {

void Decoder::decodeMethod50(bool solid) {
  if (isSplit_) {
    decodeSymbols50<true>(solid);
  } else {
    decodeSymbols50<false>(solid);
  }
}

// One loop for each kind of window, so that literals are stored without a
// test of which kind it is.
template <bool Split>
void Decoder::decodeSymbols50(bool solid) {
  resetState(solid);
  endedInPlace_ = false;
  if (!refillInput() || !readBlockHeader() || !readTables50()) return;
  // The reader, the write position and the limits live in locals while
  // symbols are decoded, so that window stores cannot force them back to
  // memory; the members are brought up to date around every call that
  // uses them.
  CachedBitReader in(input_);
  uint32_t pos = writePos_;
  int32_t safeLimit = safeLimit_;
  uint32_t flushLimit = flushLimit_;
  const uint32_t mask = windowMask_;
  bool blocksInPlace = true;
  uint8_t* const window = window_;  // null for a split window
  const auto copy = [this](uint32_t to, uint32_t length, uint32_t distance) {
    if constexpr (Split) {
      return copyMatchMasked(to, length, distance);
    } else {
      return copyMatchInWindow(to, length, distance);
    }
  };
  for (;;) {
    pos &= mask;
    if (in.pos() >= safeLimit) {
      input_ = in.reader();
      while (blockFinished50(input_, block_)) {
        if (block_.isLastBlock) {
          endedInPlace_ = blocksInPlace && blockEndsHere50(input_, block_) && readerWithin(input_, dataEnd_);
          writePos_ = pos;
          flushWindow();
          return;
        }
        blocksInPlace = blocksInPlace && blockEndsHere50(input_, block_);
        if (!readBlockHeader() || !readTables50()) {
          writePos_ = pos;
          return;
        }
      }
      if (!refillInput()) break;
      in = CachedBitReader(input_);
      safeLimit = safeLimit_;
    }
    if (!flushIfFull(pos, flushLimit)) return;

    // Symbols up to `runEnd` need neither check: no match from there can
    // reach the unwritten data or the window's end.
    const uint32_t runEnd = runEnd50(pos, flushLimit);
    do {
      in.ensure(kMainStepBits);
      uint32_t lengthBits = 0;
      const uint32_t symbol = decodeMainStep50(in, tables_.main, lengthBits);
      if (symbol < 256) {
        if constexpr (Split) {
          split_.at(pos++) = static_cast<uint8_t>(symbol);
        } else {
          window[pos++] = static_cast<uint8_t>(symbol);
        }
      } else if (symbol >= kSymbolMatch0) {
        uint32_t length = lengthFromSlot(symbol - kSymbolMatch0, lengthBits);
        in.ensure(kDistanceBits);
        const uint32_t distance = readDistance(in, tables_.dist, tables_.lowDist);
        length += lengthBonus(distance);
        repDist_[3] = repDist_[2];
        repDist_[2] = repDist_[1];
        repDist_[1] = repDist_[0];
        repDist_[0] = distance;
        lastLength_ = length;
        pos = copy(pos, length, distance);
      } else if (symbol >= kSymbolRepeat0) {
        const uint32_t index = symbol - kSymbolRepeat0;
        const uint32_t distance = repDist_[index];
        for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
        repDist_[0] = distance;
        in.ensure(kMaxCodeBits + kLengthExtraBits);
        const uint32_t length = readRepeatLength(in, tables_.repLen);
        lastLength_ = length;
        pos = copy(pos, length, distance);
      } else if (symbol == kSymbolLastLength) {
        if (lastLength_ != 0) pos = copy(pos, lastLength_, repDist_[0]);
      } else {
        FilterRecord record;
        input_ = in.reader();
        if (!readFilterRecord(record)) goto stop;
        writePos_ = pos;
        queueFilter(record);
        in = CachedBitReader(input_);
        safeLimit = safeLimit_;
        flushLimit = flushLimit_;
        break;
      }
    } while (pos < runEnd && in.pos() < safeLimit);
  }
stop:
  writePos_ = pos;
  flushWindow();
}

}  // namespace vek
