#include "compress/block_encoder29.h"

#include "compress/table_set.h"
#include "compress/table_writer.h"
#include "format/alphabet29.h"

namespace vek::pack {

namespace {

constexpr unsigned kDistanceBase = kMainSymbols29;
constexpr unsigned kLowDistanceBase = kDistanceBase + kDistanceSymbols29;
constexpr unsigned kRepeatLengthBase = kLowDistanceBase + kLowDistanceSymbols29;
constexpr uint32_t kTableSizes[] = {kMainSymbols29, kDistanceSymbols29, kLowDistanceSymbols29,
                                    kRepeatLengthSymbols29};
// A token without a low-distance symbol of its own.
constexpr uint8_t kNoLowSymbol = 0xFF;

bool isShortMatch(const Token& token) { return token.kind == TokenKind::Match && token.length == 2; }

bool hasLowDistance(const Token& token) {
  return token.kind == TokenKind::Match && !isShortMatch(token) &&
         distanceSlot29(token.distance).slot >= kFirstLowDistanceSlot29;
}

// The low-distance symbol of each token, starting from the decoder's
// `previous` symbol, which is left as the decoder will have it. Where this
// and the next 15 long distances of the block all end in the previous low
// bits, one repeat symbol covers them.
std::vector<uint8_t> lowDistanceSymbols(const std::vector<Token>& tokens, uint32_t& previous) {
  std::vector<uint8_t> symbols(tokens.size(), kNoLowSymbol);
  std::vector<size_t> longOnes;
  for (size_t i = 0; i < tokens.size(); i++) {
    if (hasLowDistance(tokens[i])) longOnes.push_back(i);
  }
  auto lowOf = [&](size_t j) { return (tokens[longOnes[j]].distance - 1) & 15; };
  for (size_t j = 0; j < longOnes.size();) {
    size_t same = 0;
    while (same < kLowDistanceRepeatCount29 && j + same < longOnes.size() && lowOf(j + same) == previous) same++;
    if (same == kLowDistanceRepeatCount29) {
      symbols[longOnes[j]] = kLowDistanceRepeat29;
      j += same;
      continue;
    }
    previous = lowOf(j);
    symbols[longOnes[j]] = static_cast<uint8_t>(previous);
    j++;
  }
  return symbols;
}

// Symbol counts over the 404 symbols of the four tables, with the one end
// of block that every table set sends.
std::vector<uint32_t> countSymbols(const std::vector<Token>& tokens, const std::vector<uint8_t>& lowSymbols) {
  std::vector<uint32_t> counts(kAllCodeLengths29, 0);
  counts[kSymbolEndOfBlock29]++;
  for (size_t i = 0; i < tokens.size(); i++) {
    const Token& token = tokens[i];
    switch (token.kind) {
      case TokenKind::Literal:
        counts[token.length]++;
        break;
      case TokenKind::Match:
        if (isShortMatch(token)) {
          counts[kSymbolShortMatch29 + shortDistanceSlot29(token.distance).slot]++;
          break;
        }
        counts[kSymbolMatch29 + lengthSlot29(token.length - 3 - lengthBonus29(token.distance)).slot]++;
        counts[kDistanceBase + distanceSlot29(token.distance).slot]++;
        if (lowSymbols[i] != kNoLowSymbol) counts[kLowDistanceBase + lowSymbols[i]]++;
        break;
      case TokenKind::Repeat:
        counts[kSymbolRepeat29 + token.index]++;
        counts[kRepeatLengthBase + lengthSlot29(token.length - 2).slot]++;
        break;
      case TokenKind::LastLength:
        counts[kSymbolLastLength29]++;
        break;
      case TokenKind::Filter:
        counts[kSymbolFilter29]++;
        break;
    }
  }
  return counts;
}

// A table set as it goes after the byte boundary: the bit that says LZ,
// the delta bit, the lengths.
BitWriter tableSet(const std::vector<uint8_t>& lengths, const std::vector<uint8_t>* previous) {
  BitWriter set;
  set.write(0, 1);
  set.write(previous != nullptr ? 1 : 0, 1);
  writeCodeLengths(set, lengths, previous);
  return set;
}

}  // namespace

BlockEncoder29::BlockEncoder29(size_t tokensPerBlock)
    : tokensPerBlock_(tokensPerBlock), lengths_(kAllCodeLengths29, 0) {}

void BlockEncoder29::addFilterCode(std::vector<uint8_t> code) {
  add({TokenKind::Filter, 0, 0, static_cast<uint32_t>(filterCodes_.size()), 0});
  filterCodes_.push_back(std::move(code));
}

void BlockEncoder29::forgetTables() {
  lengths_.assign(kAllCodeLengths29, 0);
  inForce_ = false;
  prevLowDistance_ = 0;
}

void BlockEncoder29::writeTables(const std::vector<uint8_t>& lengths) {
  bits_.alignToByte();
  BitWriter chosen = tableSet(lengths, nullptr);
  bool anyOld = false;
  for (uint8_t length : lengths_) anyOld = anyOld || length != 0;
  if (anyOld) {
    BitWriter delta = tableSet(lengths, &lengths_);
    if (delta.bitCount() < chosen.bitCount()) chosen = delta;
  }
  bits_.append(chosen);
  lengths_ = lengths;
  codes_ = tableSetCodes(lengths_, kTableSizes);
  inForce_ = true;
  prevLowDistance_ = 0;
}

void BlockEncoder29::writeBlock() {
  uint32_t freshPrevious = 0;
  const std::vector<uint8_t> freshLow = lowDistanceSymbols(tokens_, freshPrevious);
  const std::vector<uint32_t> freshCounts = countSymbols(tokens_, freshLow);
  const std::vector<uint8_t> fresh = tableSetLengths(freshCounts, kTableSizes);
  bool keep = false;
  uint32_t keptPrevious = prevLowDistance_;
  std::vector<uint8_t> keptLow;
  if (inForce_) {
    keptLow = lowDistanceSymbols(tokens_, keptPrevious);
    uint64_t keptBits = 0;
    uint64_t freshBits = 0;
    symbolBits(freshCounts, fresh, freshBits);
    // A new set costs its lengths, the end of block and a bit before them,
    // and the padding to a byte, at most 7 bits.
    const uint64_t switchBits = tableSet(fresh, nullptr).bitCount() + lengths_[kSymbolEndOfBlock29] + 1 + 7;
    keep = symbolBits(countSymbols(tokens_, keptLow), lengths_, keptBits) && keptBits <= freshBits + switchBits;
  }
  if (keep) {
    prevLowDistance_ = keptPrevious;
    writeSymbols(keptLow);
  } else {
    if (inForce_) {
      bits_.write(codes_[kSymbolEndOfBlock29], lengths_[kSymbolEndOfBlock29]);
      bits_.write(1, 1);  // new tables follow in this entry
    }
    writeTables(fresh);
    prevLowDistance_ = freshPrevious;
    writeSymbols(freshLow);
  }
  tokens_.clear();
  filterCodes_.clear();
}

void BlockEncoder29::finishEntry() {
  if (!tokens_.empty()) {
    writeBlock();
  } else if (!inForce_) {
    std::vector<uint8_t> lengths(kAllCodeLengths29, 0);
    lengths[kSymbolEndOfBlock29] = 1;
    writeTables(lengths);
  }
  bits_.write(codes_[kSymbolEndOfBlock29], lengths_[kSymbolEndOfBlock29]);
  // The entry ends, and the next one starts with tables of its own.
  bits_.write(0, 1);
  bits_.write(1, 1);
  bits_.alignToByte();
  inForce_ = false;
}

void BlockEncoder29::writeSymbols(const std::vector<uint8_t>& lowSymbols) {
  auto put = [&](unsigned symbol) { bits_.write(codes_[symbol], lengths_[symbol]); };
  for (size_t i = 0; i < tokens_.size(); i++) {
    const Token& token = tokens_[i];
    switch (token.kind) {
      case TokenKind::Literal:
        put(token.length);
        break;
      case TokenKind::Match: {
        if (isShortMatch(token)) {
          const SlotCode distance = shortDistanceSlot29(token.distance);
          put(kSymbolShortMatch29 + distance.slot);
          bits_.write(distance.extra, distance.bits);
          break;
        }
        const SlotCode length = lengthSlot29(token.length - 3 - lengthBonus29(token.distance));
        put(kSymbolMatch29 + length.slot);
        bits_.write(length.extra, length.bits);
        const SlotCode distance = distanceSlot29(token.distance);
        put(kDistanceBase + distance.slot);
        if (distance.slot < kFirstLowDistanceSlot29) {
          bits_.write(distance.extra, distance.bits);
          break;
        }
        bits_.write(distance.extra >> 4, distance.bits - 4);
        if (lowSymbols[i] != kNoLowSymbol) put(kLowDistanceBase + lowSymbols[i]);
        break;
      }
      case TokenKind::Repeat: {
        put(kSymbolRepeat29 + token.index);
        const SlotCode length = lengthSlot29(token.length - 2);
        put(kRepeatLengthBase + length.slot);
        bits_.write(length.extra, length.bits);
        break;
      }
      case TokenKind::LastLength:
        put(kSymbolLastLength29);
        break;
      case TokenKind::Filter:
        put(kSymbolFilter29);
        for (uint8_t byte : filterCodes_[token.length]) bits_.write(byte, 8);
        break;
    }
  }
}

}  // namespace vek::pack
