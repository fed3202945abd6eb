#include <algorithm>

#include "decode/decoder.h"
#include "format/alphabet50.h"
#include "format/block_check50.h"

namespace vek {

bool Decoder::readBlockHeader() {
  if (input_.pos > dataEnd_ - 7 && !refillInput()) return false;
  input_.alignToByte();
  const uint32_t flags = input_.readBits(8);
  const uint32_t sizeBytes = ((flags >> 3) & 3) + 1;
  if (sizeBytes == 4) return false;
  const uint32_t check = input_.readBits(8);
  uint32_t size = 0;
  for (uint32_t i = 0; i < sizeBytes; i++) size |= input_.readBits(8) << (8 * i);
  if (blockCheckByte(static_cast<uint8_t>(flags), size) != check) return false;

  block_.lastByteBits = (flags & 7) + 1;
  block_.blockSize = static_cast<int32_t>(size);
  block_.blockStart = input_.pos;
  safeLimit_ = std::min(safeLimit_, block_.blockStart + block_.blockSize - 1);
  block_.isLastBlock = (flags & kBlockLast) != 0;
  block_.hasTables = (flags & kBlockHasTables) != 0;
  return true;
}

bool Decoder::blockFinished() const {
  const int32_t lastByte = block_.blockStart + block_.blockSize - 1;
  return input_.pos > lastByte || (input_.pos == lastByte && input_.bit >= block_.lastByteBits);
}

bool Decoder::readTables50() {
  if (!block_.hasTables) return true;
  if (input_.pos > dataEnd_ - 25 && !refillInput()) return false;

  readCodeLengthTable(input_, bitLenTable_);

  uint8_t lengths[kAllCodeLengths];
  for (uint32_t i = 0; i < kAllCodeLengths;) {
    if (input_.pos > dataEnd_ - 5 && !refillInput()) return false;
    const uint32_t code = decodeSymbol(input_, bitLenTable_);
    if (code < 16) {
      lengths[i++] = static_cast<uint8_t>(code);
      continue;
    }
    const uint32_t count = (code & 1) == 0 ? input_.readBits(3) + 3 : input_.readBits(7) + 11;
    // 16 and 17 repeat the previous length; at the first there is none.
    if (code < 18 && i == 0) continue;
    const uint8_t value = code < 18 ? lengths[i - 1] : 0;
    for (uint32_t n = count; n > 0 && i < kAllCodeLengths; n--) lengths[i++] = value;
  }
  if (input_.pos > dataEnd_) return false;

  const uint8_t* next = lengths;
  buildTable(next, kMainSymbols, mainTable_);
  next += kMainSymbols;
  buildTable(next, kDistanceSymbols, distTable_);
  next += kDistanceSymbols;
  buildTable(next, kLowDistanceSymbols, lowDistTable_);
  next += kLowDistanceSymbols;
  buildTable(next, kRepeatLengthSymbols, repLenTable_);
  return true;
}

}  // namespace vek
