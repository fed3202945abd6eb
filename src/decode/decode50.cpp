#include "decode/decoder.h"

namespace {

constexpr uint32_t kFilterSymbol = 256;
constexpr uint32_t kRepeatLastSymbol = 257;
constexpr uint32_t kRepDistSymbol = 258;
constexpr uint32_t kNewMatchSymbol = 262;

// Far matches must be longer to pay off, so their stored length leaves
// out a bonus that depends on the distance.
uint32_t lengthBonus(uint32_t distance) {
  return (distance > 0x100) + (distance > 0x2000) + (distance > 0x40000);
}

}  // namespace

uint32_t Decoder::lengthFromSlot(uint32_t slot) {
  if (slot < 8) return slot + 2;
  const uint32_t extraBits = slot / 4 - 1;
  return 2 + ((4 | (slot & 3)) << extraBits) + input_.readBits(extraBits);
}

uint32_t Decoder::readDistance(uint32_t slot) {
  if (slot < 4) return slot + 1;
  const uint32_t extraBits = slot / 2 - 1;
  uint32_t distance = ((2 | (slot & 1)) << extraBits) + 1;
  if (extraBits < 4) {
    distance += input_.peekBits32() >> (32 - extraBits);
    input_.skipBits(extraBits);
    return distance;
  }
  // The low four bits have a code of their own.
  if (extraBits > 4) {
    distance += (input_.peekBits32() >> (36 - extraBits)) << 4;
    input_.skipBits(extraBits - 4);
  }
  return distance + decodeSymbol(input_, lowDistTable_);
}

void Decoder::decodeMethod50(bool solid) {
  resetState(solid);
  if (!refillInput() || !readBlockHeader() || !readTables50()) return;
  for (;;) {
    writePos_ &= windowMask_;
    if (input_.pos >= safeLimit_) {
      while (blockFinished()) {
        if (block_.isLastBlock) {
          flushWindow();
          return;
        }
        if (!readBlockHeader() || !readTables50()) return;
      }
      if (!refillInput()) break;
    }
    if (((flushLimit_ - writePos_) & windowMask_) < kMaxMatch && flushLimit_ != writePos_) {
      flushWindow();
      if (static_cast<int64_t>(producedSize_) > static_cast<int64_t>(expectedSize)) return;
    }

    const uint32_t symbol = decodeSymbol(input_, mainTable_);
    if (symbol < 256) {
      putByte(static_cast<uint8_t>(symbol));
    } else if (symbol >= kNewMatchSymbol) {
      uint32_t length = lengthFromSlot(symbol - kNewMatchSymbol);
      const uint32_t distance = readDistance(decodeSymbol(input_, distTable_));
      length += lengthBonus(distance);
      repDist_[3] = repDist_[2];
      repDist_[2] = repDist_[1];
      repDist_[1] = repDist_[0];
      repDist_[0] = distance;
      lastLength_ = length;
      copyMatch(length, distance);
    } else if (symbol >= kRepDistSymbol) {
      const uint32_t index = symbol - kRepDistSymbol;
      const uint32_t distance = repDist_[index];
      for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
      repDist_[0] = distance;
      const uint32_t length = lengthFromSlot(decodeSymbol(input_, repLenTable_));
      lastLength_ = length;
      copyMatch(length, distance);
    } else if (symbol == kRepeatLastSymbol) {
      if (lastLength_ != 0) copyMatch(lastLength_, repDist_[0]);
    } else {
      FilterRecord record;
      if (!readFilterRecord(record)) break;
      queueFilter(record);
    }
  }
  flushWindow();
}
