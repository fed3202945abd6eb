/*
 * Parses and checks block headers, and ties them to the decoder's refill and its symbol loop's
 * limit.
 */
#include "decode/block_header50.h"

#include <algorithm>

#include "decode/decoder.h"
#include "format/block_check50.h"

namespace vek {

bool readBlockHeader50(BitReader& input, BlockHeader50& header) {
  input.alignToByte();
  const uint32_t flags = input.readBits(8);
  // Bits 3 and 4 hold the count of size bytes less one. Flags 0x08 mean two bytes, and 0x34
  // followed by 0x12 gives size 0x1234.
  const uint32_t sizeBytes = ((flags >> 3) & 3) + 1;
  if (sizeBytes == 4) return false;
  const uint32_t check = input.readBits(8);
  uint32_t size = 0;
  for (uint32_t i = 0; i < sizeBytes; i++) size |= input.readBits(8) << (8 * i);
  if (blockCheckByte(static_cast<uint8_t>(flags), size) != check) return false;

  header.lastByteBits = (flags & 7) + 1;
  header.blockSize = static_cast<int32_t>(size);
  header.blockStart = input.pos;
  header.isLastBlock = (flags & kBlockLast) != 0;
  header.hasTables = (flags & kBlockHasTables) != 0;
  return true;
}

bool Decoder::readBlockHeader() {
  if (input_.pos > dataEnd_ - 7 && !refillInput()) return false;
  if (!readBlockHeader50(input_, block_)) return false;
  // Lowered to the block's last byte, so that the symbol loop stops there to test for the block's
  // end.
  safeLimit_ = std::min(safeLimit_, block_.blockStart + block_.blockSize - 1);
  return true;
}

bool Decoder::readTables50() {
  // Such a block decodes with the tables already in place.
  if (!block_.hasTables) return true;
  return readTableSet50(input_, tables_, [this](int32_t margin) {
    return input_.pos <= dataEnd_ - margin || refillInput();
  });
}

}  // namespace vek
