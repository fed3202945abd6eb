#include "decode/decoder.h"
#include "format/alphabet50.h"

namespace vek {

namespace {

// The symbol loop refills its bits before a main symbol and before a
// distance. Codes are at most 15 bits; a length slot adds at most 9 bits,
// a distance slot at most 26 before its low four bits get a code.
static_assert(kMaxCodeBits + 9 <= CachedBitReader::kHeldAfterRefill);
static_assert(kMaxCodeBits + kMaxCodeBits + 9 <= CachedBitReader::kHeldAfterRefill);  // repeated distance
static_assert(kMaxCodeBits + 26 + kMaxCodeBits <= CachedBitReader::kHeldAfterRefill);

template <typename Reader>
uint32_t lengthFromSlot(Reader& in, uint32_t slot) {
  if (slot < 8) return slot + 2;
  const uint32_t extraBits = slot / 4 - 1;
  return 2 + ((4 | (slot & 3)) << extraBits) + in.readBits(extraBits);
}

template <typename Reader>
uint32_t readDistance(Reader& in, uint32_t slot, const HuffTable& lowDistTable) {
  if (slot < 4) return slot + 1;
  const uint32_t extraBits = slot / 2 - 1;
  uint32_t distance = ((2 | (slot & 1)) << extraBits) + 1;
  if (extraBits < 4) {
    distance += in.peekBits32() >> (32 - extraBits);
    in.skipBits(extraBits);
    return distance;
  }
  // The low four bits have a code of their own.
  if (extraBits > 4) {
    distance += (in.peekBits32() >> (36 - extraBits)) << 4;
    in.skipBits(extraBits - 4);
  }
  return distance + decodeSymbol(in, lowDistTable);
}

}  // namespace

void Decoder::decodeMethod50(bool solid) {
  resetState(solid);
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
  uint8_t* const window = window_;  // null for a split window
  for (;;) {
    pos &= mask;
    if (in.pos() >= safeLimit) {
      input_ = in.reader();
      while (blockFinished()) {
        if (block_.isLastBlock) {
          writePos_ = pos;
          flushWindow();
          return;
        }
        if (!readBlockHeader() || !readTables50()) {
          writePos_ = pos;
          return;
        }
      }
      if (!refillInput()) break;
      in = CachedBitReader(input_);
      safeLimit = safeLimit_;
    }
    if (((flushLimit - pos) & mask) < kMaxMatch && flushLimit != pos) {
      writePos_ = pos;
      flushWindow();
      flushLimit = flushLimit_;
      if (static_cast<int64_t>(producedSize_) > static_cast<int64_t>(expectedSize)) return;
    }

    in.refill();
    const uint32_t symbol = decodeSymbol(in, mainTable_);
    if (symbol < 256) {
      if (window != nullptr) {
        window[pos++] = static_cast<uint8_t>(symbol);
      } else {
        split_.at(pos++) = static_cast<uint8_t>(symbol);
      }
    } else if (symbol >= kSymbolMatch0) {
      uint32_t length = lengthFromSlot(in, symbol - kSymbolMatch0);
      in.refill();
      const uint32_t distance = readDistance(in, decodeSymbol(in, distTable_), lowDistTable_);
      length += lengthBonus(distance);
      repDist_[3] = repDist_[2];
      repDist_[2] = repDist_[1];
      repDist_[1] = repDist_[0];
      repDist_[0] = distance;
      lastLength_ = length;
      pos = copyMatch(pos, length, distance);
    } else if (symbol >= kSymbolRepeat0) {
      const uint32_t index = symbol - kSymbolRepeat0;
      const uint32_t distance = repDist_[index];
      for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
      repDist_[0] = distance;
      const uint32_t length = lengthFromSlot(in, decodeSymbol(in, repLenTable_));
      lastLength_ = length;
      pos = copyMatch(pos, length, distance);
    } else if (symbol == kSymbolLastLength) {
      if (lastLength_ != 0) pos = copyMatch(pos, lastLength_, repDist_[0]);
    } else {
      FilterRecord record;
      input_ = in.reader();
      if (!readFilterRecord(record)) break;
      writePos_ = pos;
      queueFilter(record);
      in = CachedBitReader(input_);
      safeLimit = safeLimit_;
      flushLimit = flushLimit_;
    }
  }
  writePos_ = pos;
  flushWindow();
}

}  // namespace vek
