#include "decode/decoder.h"

namespace vek {

namespace {

// The first bits of a table set: a PPMd block header starts with the
// first; without it, the second keeps the previous lengths as the base.
constexpr uint32_t kPpmBlock = 0x8000;
constexpr uint32_t kDeltaLengths = 0x4000;

}  // namespace

bool Decoder::readTables29() {
  if (input_.pos > dataEnd_ - 25 && !refillInput()) return false;
  input_.alignToByte();
  const uint32_t flags = input_.peekBits16();
  if (flags & kPpmBlock) {
    blockKind_ = BlockPpm;
    return ppm_.init(*this, ppmEscape_);
  }
  blockKind_ = BlockLz;
  prevLowDist_ = 0;
  lowDistRepeat_ = 0;
  if (!(flags & kDeltaLengths)) std::memset(oldLengths29_, 0, sizeof oldLengths29_);
  input_.skipBits(2);
  return readCodeLengths29();
}

// The lengths of the four tables, each a change to the previous length
// modulo 16, with runs of the previous length and of zeros.
bool Decoder::readCodeLengths29() {
  readCodeLengthTable(input_, tables_.bitLen);
  uint8_t lengths[kAllCodeLengths29];
  for (uint32_t i = 0; i < kAllCodeLengths29;) {
    if (input_.pos > dataEnd_ - 5 && !refillInput()) return false;
    const uint32_t code = decodeSymbol(input_, tables_.bitLen);
    if (code < 16) {
      lengths[i] = static_cast<uint8_t>((code + oldLengths29_[i]) & 15);
      i++;
      continue;
    }
    const uint32_t count = (code & 1) == 0 ? input_.readBits(3) + 3 : input_.readBits(7) + 11;
    // 16 and 17 repeat the previous length; at the first there is none.
    if (code < 18 && i == 0) continue;
    const uint8_t value = code < 18 ? lengths[i - 1] : 0;
    for (uint32_t n = count; n > 0 && i < kAllCodeLengths29; n--) lengths[i++] = value;
  }
  tablesRead_ = true;
  if (input_.pos > dataEnd_) return false;

  const uint8_t* next = lengths;
  buildTable(next, kMainSymbols29, tables_.main);
  next += kMainSymbols29;
  buildTable(next, kDistanceSymbols29, tables_.dist);
  next += kDistanceSymbols29;
  buildTable(next, kLowDistanceSymbols29, tables_.lowDist);
  next += kLowDistanceSymbols29;
  buildTable(next, kRepeatLengthSymbols29, tables_.repLen);
  std::memcpy(oldLengths29_, lengths, sizeof oldLengths29_);
  return true;
}

// Main symbol 256. A set bit: new tables follow at once. Otherwise the
// entry ends, and the next bit tells whether the next entry of a solid
// stream starts with new tables.
bool Decoder::endOfBlock29() {
  const uint32_t bits = input_.peekBits16();
  if (bits & 0x8000) {
    input_.skipBits(1);
    tablesRead_ = false;
    return readTables29();
  }
  input_.skipBits(2);
  tablesRead_ = (bits & 0x4000) == 0;
  return false;
}

}  // namespace vek
