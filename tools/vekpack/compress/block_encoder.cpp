#include "compress/block_encoder.h"

#include <stdexcept>

#include "compress/block_header.h"
#include "compress/block_splitter.h"
#include "compress/symbol_counts50.h"
#include "compress/table_set.h"
#include "compress/table_writer.h"
#include "format/alphabet50.h"
#include "format/filter_kind.h"

namespace vek::pack {

namespace {

// Symbol counts over the 430 symbols of the four tables, in table order.
std::vector<uint32_t> countSymbols(std::span<const Token> tokens) {
  std::vector<uint32_t> counts(kAllCodeLengths, 0);
  for (const Token& token : tokens) countSymbols50(token, counts);
  return counts;
}

// 2 bits for the byte count, then 1 to 4 bytes, low byte first.
void writeCountedNumber(BitWriter& out, uint32_t value) {
  // 300 is 0x12C and takes two bytes: a 1 in two bits, then 0x2C and 0x01. Zero still takes one
  // byte.
  unsigned bytes = 1;
  while (bytes < 4 && (value >> (8 * bytes)) != 0) bytes++;
  out.write(bytes - 1, 2);
  for (unsigned i = 0; i < bytes; i++) out.write((value >> (8 * i)) & 0xFF, 8);
}

}  // namespace

void BlockEncoder::flush(bool last) {
  if (smallestBlock_ == 0) {
    writeBlock(tokens_, last);
  } else {
    size_t start = 0;
    for (size_t end : splitBlocks(tokens_, smallestBlock_)) {
      writeBlock(std::span<const Token>(tokens_).subspan(start, end - start), last && end == tokens_.size());
      start = end;
    }
  }
  tokens_.clear();
}

void BlockEncoder::writeBlock(std::span<const Token> tokens, bool last) {
  const std::vector<uint32_t> counts = countSymbols(tokens);
  const std::vector<uint8_t> fresh = tableSetLengths(counts, kTableSizes50);
  BitWriter tables;
  writeCodeLengths(tables, fresh);
  uint64_t freshBits = 0;
  uint64_t keptBits = 0;
  symbolBits(counts, fresh, freshBits);
  const bool keep = haveTables_ && symbolBits(counts, lengths_, keptBits) && keptBits <= freshBits + tables.bitCount();
  if (!keep) {
    lengths_ = fresh;
    codes_ = tableSetCodes(lengths_, kTableSizes50);
    haveTables_ = true;
  }

  BitWriter body;
  if (!keep) writeCodeLengths(body, lengths_);
  writeSymbols(tokens, body);
  const unsigned lastBits = body.lastByteBits();
  body.alignToByte();
  if (body.bytes().size() > kMaxBlockBytes) throw std::length_error("code block too large");
  const std::vector<uint8_t> header =
      encodeBlockHeader({static_cast<uint32_t>(body.bytes().size()), lastBits, last, !keep});
  output_.insert(output_.end(), header.begin(), header.end());
  output_.insert(output_.end(), body.bytes().begin(), body.bytes().end());
}

void BlockEncoder::writeSymbols(std::span<const Token> tokens, BitWriter& body) const {
  auto put = [&](unsigned symbol) { body.write(codes_[symbol], lengths_[symbol]); };
  for (const Token& token : tokens) {
    switch (token.kind) {
      case TokenKind::Literal:
        put(token.length);
        break;
      case TokenKind::Match: {
        const SlotCode length = lengthSlot(token.length - lengthBonus(token.distance));
        put(kSymbolMatch0 + length.slot);
        body.write(length.extra, length.bits);
        const SlotCode distance = distanceSlot(token.distance);
        put(kDistanceBase + distance.slot);
        if (distance.bits < 4) {
          body.write(distance.extra, distance.bits);
        } else {
          body.write(distance.extra >> 4, distance.bits - 4);
          put(kLowDistanceBase + (distance.extra & 15));
        }
        break;
      }
      case TokenKind::Repeat: {
        put(kSymbolRepeat0 + token.index);
        const SlotCode length = lengthSlot(token.length);
        put(kRepeatLengthBase + length.slot);
        body.write(length.extra, length.bits);
        break;
      }
      case TokenKind::LastLength:
        put(kSymbolLastLength);
        break;
      case TokenKind::Filter:
        put(kSymbolFilter);
        writeCountedNumber(body, token.distance);
        writeCountedNumber(body, token.length);
        body.write(token.index, 3);
        if (token.index == KindDelta) body.write(token.channels - 1u, 5);
        break;
    }
  }
}

}  // namespace vek::pack
