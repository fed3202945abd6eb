#include "decode/decoder.h"

namespace vek {

namespace {

// Escape codes: what follows the escape byte in a PPMd block.
enum PpmEscapeCode : int {
  EscapeTables = 0,     // a table set or block header follows
  EscapeEndOfData = 2,  // the entry's data ends
  EscapeFilter = 3,     // filter code follows
  EscapeMatch = 4,      // three distance bytes and a length byte follow
  EscapeRun = 5,        // a length byte follows; the distance is 1
};

// The model takes its bytes when refilling no longer moves data it holds.
constexpr int32_t kPpmRefillPos = 0x8000 - 30;

}  // namespace

uint8_t Decoder::nextByte() {
  if (input_.pos > kPpmRefillPos) refillInput();
  // Past data that could not be refilled the model reads zeros, without
  // leaving the buffer; the decoding loop stops at its next refill.
  if (input_.pos >= kInputSize) return 0;
  return inputBuffer_[input_.pos++];
}

int Decoder::decodePpmByte29() {
  const int byte = ppm_.decodeByte(*this);
  if (byte < 0) {
    // A model in error cannot go on, not even in the next solid entry.
    ppm_.reset();
    blockKind_ = BlockLz;
  }
  return byte;
}

// Decodes bytes of the model until the data ends or an LZ table set
// follows. Matches here leave the repeated distances and the last length
// alone.
Decoder::BlockRun29 Decoder::decodePpmBlocks29() {
  for (;;) {
    writePos_ &= windowMask_;
    if (input_.pos > safeLimit_ && !refillInput()) return BlockRun29::Ended;
    if (((flushedPos_ - writePos_) & windowMask_) < kWriteOutMargin29 && flushedPos_ != writePos_) {
      flushWindow29();
      if (static_cast<int64_t>(producedSize_) > static_cast<int64_t>(expectedSize)) return BlockRun29::Full;
    }

    const int byte = decodePpmByte29();
    if (byte < 0) return BlockRun29::Ended;
    if (static_cast<uint32_t>(byte) != ppmEscape_) {
      windowByte(writePos_++) = static_cast<uint8_t>(byte);
      continue;
    }
    const int code = decodePpmByte29();
    switch (code) {
      case EscapeTables:
        if (!readTables29()) return BlockRun29::Ended;
        if (blockKind_ != BlockPpm) return BlockRun29::Switched;
        break;
      case -1:
      case EscapeEndOfData:
        return BlockRun29::Ended;
      case EscapeFilter:
        if (!readFilterCodePpm()) return BlockRun29::Ended;
        break;
      case EscapeMatch: {
        uint32_t bytes[4];
        for (uint32_t& b : bytes) {
          const int got = decodePpmByte29();
          if (got < 0) return BlockRun29::Ended;
          b = static_cast<uint32_t>(got);
        }
        const uint32_t distance = (bytes[0] << 16 | bytes[1] << 8 | bytes[2]) + 2;
        writePos_ = copyMatch(writePos_, bytes[3] + 32, distance);
        break;
      }
      case EscapeRun: {
        const int length = decodePpmByte29();
        if (length < 0) return BlockRun29::Ended;
        writePos_ = copyMatch(writePos_, static_cast<uint32_t>(length) + 4, 1);
        break;
      }
      default:
        // The escape byte's own value (the compressor sends 1).
        windowByte(writePos_++) = static_cast<uint8_t>(byte);
        break;
    }
  }
}

}  // namespace vek
