/*
 * Builds method-5.0 blocks from symbols, and supplies the prefix codes and the code-length
 * alphabet that the 2.9 writer uses too. The symbol calls gather a block's body in body_;
 * endBlock() then puts a header before it and appends both to bytes_. The header holds the body's
 * size and the bits used in its last byte, so it can only be made once the body is complete. The
 * code books stay from block to block until tables() replaces them.
 */
#include "stream50.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {

// Gives out codes in order of length, then of symbol, doubling the next code at each step up in
// length. Lengths {2, 1, 2} give symbol 1 the code 0, then symbols 0 and 2 the codes 10 and 11 in
// binary. Symbols of length 0 get no code.
CodeBook::CodeBook(const std::vector<uint8_t>& lengths) : lengths_(lengths), codes_(lengths.size()) {
  uint32_t code = 0;
  for (uint32_t length = 1; length <= 15; length++) {
    for (size_t symbol = 0; symbol < lengths.size(); symbol++) {
      if (lengths[symbol] == length) codes_[symbol] = code++;
    }
    code <<= 1;
  }
}

// A failed assertion returns from here with nothing written; the caller carries on.
void CodeBook::put(BitWriter& out, uint32_t symbol) const {
  ASSERT_LT(symbol, lengths_.size());
  ASSERT_NE(lengths_[symbol], 0) << "symbol " << symbol << " has no code";
  out.put(codes_[symbol], lengths_[symbol]);
}

namespace {

// The slot and extra bits of a match length (before any bonus) or a
// distance, found by search: independent of the writer's arithmetic.
struct SlotCode {
  uint32_t slot;
  uint32_t extraBits;
  uint32_t extra;
};

// Lengths 2 to 9 have a slot each; after that every four slots share a bit count, which then grows
// by one. Length 25 falls in slot 13, which starts at 2 + (5 << 2) = 22: 2 bits, extra 3.
SlotCode lengthSlot(uint32_t length) {
  if (length < 10) return {length - 2, 0, 0};
  for (uint32_t slot = 8; slot < 44; slot++) {
    const uint32_t bits = slot / 4 - 1;
    const uint32_t base = 2 + ((4 | (slot & 3)) << bits);
    if (length >= base && length < base + (1u << bits)) return {slot, bits, length - base};
  }
  ADD_FAILURE() << "no slot for length " << length;
  return {};
}

SlotCode distanceSlot(uint32_t distance) {
  if (distance <= 4) return {distance - 1, 0, 0};
  for (uint32_t slot = 4; slot < 64; slot++) {
    const uint32_t bits = slot / 2 - 1;
    // 64 bits are needed here: the end of slot 63 is 2^32 + 1.
    const uint64_t base = (uint64_t{2 | (slot & 1)} << bits) + 1;
    if (distance >= base && distance < base + (uint64_t{1} << bits)) {
      return {slot, bits, static_cast<uint32_t>(distance - base)};
    }
  }
  ADD_FAILURE() << "no slot for distance " << distance;
  return {};
}

}  // namespace

// Sends each length in 4 bits, with 15 as an escape. The 4 bits after it give a run of zeros less
// 2, so five zeros become 15, 3, and 17 is the longest run. Runs start at 3, which leaves 0 after
// the escape free to mean a real length of 15.
void putCodeLengthAlphabet(BitWriter& out, const std::vector<uint8_t>& bitLen) {
  for (size_t i = 0; i < bitLen.size();) {
    size_t zeros = 0;
    while (i + zeros < bitLen.size() && bitLen[i + zeros] == 0 && zeros < 17) zeros++;
    if (zeros >= 3) {
      out.put(15, 4);
      out.put(static_cast<uint32_t>(zeros - 2), 4);
      i += zeros;
    } else if (bitLen[i] == 15) {
      out.put(15, 4);
      out.put(0, 4);
      i++;
    } else {
      out.put(bitLen[i++], 4);
    }
  }
}

void Stream50::tables(const Tables50& tables, const std::vector<LengthCode>& prefix) {
  // endBlock() turns this into the header's table flag.
  hasTables_ = true;
  const std::vector<uint8_t>& bitLen = tables.bitLen;
  putCodeLengthAlphabet(body_, bitLen);
  const CodeBook codes(bitLen);
  for (const LengthCode& code : prefix) {
    codes.put(body_, code.code);
    if (code.code >= 16) body_.put(code.extra, code.code % 2 == 0 ? 3 : 7);
  }
  std::vector<uint8_t> all;
  for (const auto* part : {&tables.main, &tables.dist, &tables.lowDist, &tables.repLen}) {
    all.insert(all.end(), part->begin(), part->end());
  }
  lengths(all, codes, bitLen);
  main_ = CodeBook(tables.main);
  dist_ = CodeBook(tables.dist);
  lowDist_ = CodeBook(tables.lowDist);
  repLen_ = CodeBook(tables.repLen);
}

// Sends the lengths with runs wherever the code-length alphabet has them.
void Stream50::lengths(const std::vector<uint8_t>& all, const CodeBook& codes,
                       const std::vector<uint8_t>& bitLen) {
  auto runCode = [&](uint32_t code, size_t count) {
    codes.put(body_, code);
    if (code % 2 == 0) {
      body_.put(static_cast<uint32_t>(count - 3), 3);
    } else {
      body_.put(static_cast<uint32_t>(count - 11), 7);
    }
  };
  for (size_t i = 0; i < all.size();) {
    const uint8_t value = all[i];
    // The first length has no predecessor to repeat, so only zeros can start a run there.
    const bool repeats = value == 0 || (i > 0 && all[i - 1] == value);
    size_t run = 0;
    while (repeats && i + run < all.size() && all[i + run] == value) run++;
    const uint32_t longCode = value == 0 ? 19 : 17;
    if (run >= 11 && bitLen[longCode] != 0) {
      run = std::min<size_t>(run, 138);
      runCode(longCode, run);
      i += run;
    } else if (run >= 3 && bitLen[longCode - 1] != 0) {
      run = std::min<size_t>(run, 10);
      runCode(longCode - 1, run);
      i += run;
    } else {
      codes.put(body_, value);
      i++;
    }
  }
}

void Stream50::literal(uint8_t value) { main_.put(body_, value); }

void Stream50::literals(const std::vector<uint8_t>& values) {
  for (uint8_t value : values) literal(value);
}

void Stream50::mainSymbol(uint32_t symbol) { main_.put(body_, symbol); }

void Stream50::match(uint32_t length, uint32_t distance) {
  // Up to three bytes of length are implied by the distance and not sent. Length 10 at 0x2001 is
  // coded as 8: slot 6, symbol 268.
  const uint32_t bonus = (distance > 0x100) + (distance > 0x2000) + (distance > 0x40000);
  const SlotCode len = lengthSlot(length - bonus);
  main_.put(body_, 262 + len.slot);
  body_.put(len.extra, len.extraBits);
  this->distance(distance);
}

void Stream50::distance(uint32_t distance) {
  const SlotCode dist = distanceSlot(distance);
  dist_.put(body_, dist.slot);
  // From 4 extra bits on, the low four go through lowDist_. Distance 100 is slot 13 with extra 3
  // in 5 bits: one raw bit 0, then low symbol 3.
  if (dist.extraBits < 4) {
    body_.put(dist.extra, dist.extraBits);
    return;
  }
  body_.put(dist.extra >> 4, dist.extraBits - 4);
  lowDist_.put(body_, dist.extra & 15);
}

void Stream50::repMatch(uint32_t index, uint32_t length) {
  const SlotCode len = lengthSlot(length);
  main_.put(body_, 258 + index);
  repLen_.put(body_, len.slot);
  body_.put(len.extra, len.extraBits);
}

void Stream50::repeatLast() { main_.put(body_, 257); }

void Stream50::filter(uint32_t offset, uint32_t length, uint8_t kind, uint8_t channels) {
  main_.put(body_, 256);
  for (uint32_t number : {offset, length}) {
    // Each number goes out low byte first in as few bytes as it needs, at least one even for 0.
    // 0x1234 sends the count 2 as 1, then 0x34 and 0x12.
    uint32_t count = 1;
    while (count < 4 && (number >> (8 * count)) != 0) count++;
    body_.put(count - 1, 2);
    for (uint32_t i = 0; i < count; i++) body_.put((number >> (8 * i)) & 0xFF, 8);
  }
  body_.put(kind, 3);
  // Only kind 0 has a channel count, stored less one so that 1 to 32 fit in 5 bits.
  if (kind == 0) body_.put(channels - 1u, 5);
}

void Stream50::endBlock(const BlockOptions& options) {
  const std::vector<uint8_t>& body = body_.bytes();
  const uint32_t size = static_cast<uint32_t>(body.size());
  const uint32_t tailBits = static_cast<uint32_t>(body_.bitCount() % 8);
  // A body that ends on a byte boundary, or is empty, counts as 8 bits used.
  const uint32_t lastBits = tailBits == 0 ? 8 : tailBits;
  uint32_t sizeBytes = options.sizeBytes;
  if (sizeBytes == 0) sizeBytes = size < 0x100 ? 1 : size < 0x10000 ? 2 : 3;
  // sizeChange alters only the size written, not the body, and the check byte is taken over the
  // altered size. checkXor alone makes the check wrong.
  const uint32_t stored = size + options.sizeChange;
  // Bits 0-2 hold the used bits less one, bits 3-4 the size bytes less one, then the last-block
  // and table flags. A last block of 21 bits with tables gives 4 | 0x40 | 0x80 = 0xC4, and with
  // size 3 the check is 0x5A ^ 0xC4 ^ 3 = 0x9D.
  const uint32_t flags = (lastBits - 1) | ((sizeBytes - 1) << 3) | (options.last ? 0x40 : 0) |
                         (hasTables_ ? 0x80 : 0);
  const uint32_t check = 0x5A ^ flags ^ stored ^ (stored >> 8) ^ (stored >> 16) ^ options.checkXor;
  bytes_.push_back(static_cast<uint8_t>(flags));
  bytes_.push_back(static_cast<uint8_t>(check));
  for (uint32_t i = 0; i < sizeBytes; i++) bytes_.push_back(static_cast<uint8_t>(stored >> (8 * i)));
  bytes_.insert(bytes_.end(), body.begin(), body.end());
  // `body` may refer into body_, so this has to follow the copy.
  body_ = BitWriter();
  hasTables_ = false;
}

}  // namespace vek
