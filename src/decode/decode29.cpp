#include <algorithm>

#include "decode/decoder.h"

namespace vek {

namespace {

// The symbol loop refills its bits before a main symbol and before a
// distance. Codes are at most 15 bits, length slots add at most 5 bits,
// a distance slot at most 14 before its low four bits get a code.
static_assert(kMaxCodeBits + 5 <= CachedBitReader::kHeldAfterRefill);
static_assert(kMaxCodeBits + kMaxCodeBits + 5 <= CachedBitReader::kHeldAfterRefill);  // repeated distance
static_assert(kMaxCodeBits + 14 + kMaxCodeBits <= CachedBitReader::kHeldAfterRefill);

template <typename Reader>
uint32_t readSlot(Reader& in, const Slot29& slot) {
  return slot.base + in.readBits(slot.bits);
}

}  // namespace

void Decoder::decodeMethod29(bool solid) {
  resetState(solid);
  if (!refillInput()) return;
  if ((!solid || !tablesRead_) && !readTables29()) return;
  for (;;) {
    const BlockRun29 run = blockKind_ == BlockPpm ? decodePpmBlocks29() : decodeLzBlocks29();
    if (run == BlockRun29::Full) return;
    if (run == BlockRun29::Ended) break;
  }
  flushWindow29();
}

// Decodes LZ symbols until the data ends or a PPMd block starts. The
// reader, the positions and the distance state live in locals while
// symbols are decoded, so that window stores cannot force them back to
// memory; the members are brought up to date around every call that uses
// them.
Decoder::BlockRun29 Decoder::decodeLzBlocks29() {
  CachedBitReader in(input_);
  uint32_t pos = writePos_;
  uint32_t flushed = flushedPos_;
  int32_t safeLimit = safeLimit_;
  const uint32_t mask = windowMask_;
  uint8_t* const window = window_;  // null for a split window
  uint32_t rep[4] = {repDist_[0], repDist_[1], repDist_[2], repDist_[3]};
  uint32_t lastLength = lastLength_;
  uint32_t prevLowDist = prevLowDist_;
  int32_t lowDistRepeat = lowDistRepeat_;
  const auto save = [&] {
    input_ = in.reader();
    writePos_ = pos;
    std::copy(std::begin(rep), std::end(rep), repDist_);
    lastLength_ = lastLength;
    prevLowDist_ = prevLowDist;
    lowDistRepeat_ = lowDistRepeat;
  };
  const auto load = [&] {
    in = CachedBitReader(input_);
    safeLimit = safeLimit_;
    pos = writePos_;
    prevLowDist = prevLowDist_;
    lowDistRepeat = lowDistRepeat_;
  };
  const auto pushDistance = [&](uint32_t distance) {
    rep[3] = rep[2];
    rep[2] = rep[1];
    rep[1] = rep[0];
    rep[0] = distance;
  };

  for (;;) {
    pos &= mask;
    if (in.pos() > safeLimit) {
      save();
      if (!refillInput()) return BlockRun29::Ended;
      load();
    }
    if (((flushed - pos) & mask) < kWriteOutMargin29 && flushed != pos) {
      save();
      flushWindow29();
      flushed = flushedPos_;
      if (static_cast<int64_t>(producedSize_) > static_cast<int64_t>(expectedSize)) return BlockRun29::Full;
    }

    in.refill();
    const uint32_t symbol = decodeSymbol(in, tables_.main);
    if (symbol < 256) {
      if (window != nullptr) {
        window[pos++] = static_cast<uint8_t>(symbol);
      } else {
        split_.at(pos++) = static_cast<uint8_t>(symbol);
      }
    } else if (symbol >= kSymbolMatch29) {
      uint32_t length = readSlot(in, kLengthSlots29.slot[symbol - kSymbolMatch29]) + 3;
      in.refill();
      const uint32_t slot = decodeSymbol(in, tables_.dist);
      const Slot29& distanceSlot = kDistanceSlots29.slot[slot];
      uint32_t distance = distanceSlot.base + 1;
      const uint32_t bits = distanceSlot.bits;
      if (slot <= 9) {
        distance += in.readBits(bits);
      } else {
        // The low four bits have a code of their own, which may stand for
        // several distances.
        if (bits > 4) {
          distance += (in.peekBits32() >> (36 - bits)) << 4;
          in.skipBits(bits - 4);
        }
        if (lowDistRepeat > 0) {
          lowDistRepeat--;
          distance += prevLowDist;
        } else {
          const uint32_t low = decodeSymbol(in, tables_.lowDist);
          if (low == kLowDistanceRepeat29) {
            lowDistRepeat = kLowDistanceReuses29;
          } else {
            prevLowDist = low;
          }
          distance += prevLowDist;
        }
      }
      length += lengthBonus29(distance);
      pushDistance(distance);
      lastLength = length;
      pos = copyMatch(pos, length, distance);
    } else if (symbol >= kSymbolShortMatch29) {
      const uint32_t distance = readSlot(in, kShortDistances29[symbol - kSymbolShortMatch29]) + 1;
      pushDistance(distance);
      lastLength = 2;
      pos = copyMatch(pos, 2, distance);
    } else if (symbol >= kSymbolRepeat29) {
      const uint32_t index = symbol - kSymbolRepeat29;
      const uint32_t distance = rep[index];
      for (uint32_t i = index; i > 0; i--) rep[i] = rep[i - 1];
      rep[0] = distance;
      const uint32_t length = readSlot(in, kLengthSlots29.slot[decodeSymbol(in, tables_.repLen)]) + 2;
      lastLength = length;
      pos = copyMatch(pos, length, distance);
    } else if (symbol == kSymbolLastLength29) {
      if (lastLength != 0) pos = copyMatch(pos, lastLength, rep[0]);
    } else {
      save();
      const bool goOn = symbol == kSymbolEndOfBlock29 ? endOfBlock29() : readFilterCode29();
      if (!goOn) return BlockRun29::Ended;
      if (blockKind_ != BlockLz) return BlockRun29::Switched;
      load();
    }
  }
}

}  // namespace vek
