#pragma once
#include <cstdint>

#include "decode/bit_reader.h"
#include "decode/huff_table.h"
#include "decode/symbols50.h"
#include "format/alphabet50.h"

namespace vek {

// The start of one method-5.0 code block as read from the stream.
struct BlockHeader50 {
  // All bits set: no block has been read yet.
  static constexpr int32_t kNoBlock = -1;

  int32_t blockSize;       // bytes after the header, to the byte with the last bit
  uint32_t lastByteBits;   // valid bits in that last byte, 1 to 8
  int32_t blockStart;      // reader position of the first byte after the header
  bool isLastBlock;
  bool hasTables;
};

// Reads a block header from the reader's next byte boundary; false when
// its size field or check byte cannot be right. The caller makes sure that
// 7 bytes can be read.
bool readBlockHeader50(BitReader& input, BlockHeader50& header);

// The reader has passed the block's last valid bit.
inline bool blockFinished50(const BitReader& input, const BlockHeader50& header) {
  const int32_t lastByte = header.blockStart + header.blockSize - 1;
  return input.pos > lastByte || (input.pos == lastByte && input.bit >= header.lastByteBits);
}

// The reader stands exactly after the block's last valid bit, where the
// next header starts.
inline bool blockEndsHere50(const BitReader& input, const BlockHeader50& header) {
  const int32_t end = header.blockStart + header.blockSize;
  return header.lastByteBits == 8 ? input.pos == end && input.bit == 0
                                  : input.pos == end - 1 && input.bit == header.lastByteBits;
}

// The reader has used no bit beyond the first `dataEnd` bytes: a block
// whose last byte lies past the data ends where its header says only by
// reading bits that are not its own.
inline bool readerWithin(const BitReader& input, int32_t dataEnd) {
  return input.pos < dataEnd || (input.pos == dataEnd && input.bit == 0);
}

// Reads the code lengths of the four tables and builds them into `tables`
// (the code-length table too). `ensure(margin)` is asked before each step
// whether that many bytes can be read, and at the end with 0 whether the
// reader is still inside the data; false from it fails the read.
template <typename Ensure>
bool readTableSet50(BitReader& input, HuffTableSet& tables, Ensure&& ensure) {
  if (!ensure(25)) return false;
  readCodeLengthTable(input, tables.bitLen);

  uint8_t lengths[kAllCodeLengths];
  for (uint32_t i = 0; i < kAllCodeLengths;) {
    if (!ensure(5)) return false;
    const uint32_t code = decodeSymbol(input, tables.bitLen);
    if (code < 16) {
      lengths[i++] = static_cast<uint8_t>(code);
      continue;
    }
    const uint32_t count = (code & 1) == 0 ? input.readBits(3) + 3 : input.readBits(7) + 11;
    // 16 and 17 repeat the previous length; at the first there is none.
    if (code < 18 && i == 0) continue;
    const uint8_t value = code < 18 ? lengths[i - 1] : 0;
    for (uint32_t n = count; n > 0 && i < kAllCodeLengths; n--) lengths[i++] = value;
  }
  if (!ensure(0)) return false;

  const uint8_t* next = lengths;
  buildTable(next, kMainSymbols, tables.main);
  next += kMainSymbols;
  buildTable(next, kDistanceSymbols, tables.dist);
  next += kDistanceSymbols;
  buildTable(next, kLowDistanceSymbols, tables.lowDist);
  next += kLowDistanceSymbols;
  buildTable(next, kRepeatLengthSymbols, tables.repLen);
  foldTables50(tables);
  return true;
}

}  // namespace vek
