/*
 * Turns lengths, distances and filter codes into the symbols and extra bits of a method-2.9 bit
 * stream. tables() sends a set of code lengths and rebuilds the four code books with which the
 * later calls write their symbols. The bits gather in bits_ until takeEntry() hands them over; the
 * books, old_ and the low-bit state outlive that call. Input that cannot be coded is reported as a
 * test failure.
 */
#include "stream29.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {

namespace {

struct Slot {
  uint32_t slot;
  uint32_t bits;
  uint32_t extra;
};

// Slots as runs of (slot count, extra bits), the bases found by counting:
// independent of the decoder's tables.
struct SlotRun {
  uint32_t count;
  uint32_t bits;
};

// Walks the slots in order, each covering 2^bits values from where the last one ended. Value 99
// among the distance slots passes 0-95 in slots 0 to 12 and lands in slot 13 (96-127): 5 bits,
// extra 3. A value past the last slot fails the test, and the caller goes on with slot 0.
Slot findSlot(const std::vector<SlotRun>& runs, uint32_t value, const char* what) {
  uint32_t slot = 0;
  uint64_t base = 0;
  for (const SlotRun& run : runs) {
    for (uint32_t i = 0; i < run.count; i++, slot++) {
      const uint64_t end = base + (uint64_t{1} << run.bits);
      if (value >= base && value < end) return {slot, run.bits, static_cast<uint32_t>(value - base)};
      base = end;
    }
  }
  ADD_FAILURE() << "no " << what << " slot for " << value;
  return {};
}

// Lengths past the shortest of their kind.
Slot lengthSlot(uint32_t value) {
  return findSlot({{8, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}, value, "length");
}

// Distances minus one.
Slot distanceSlot(uint32_t value) {
  std::vector<SlotRun> runs = {{4, 0}};
  for (uint32_t bits = 1; bits <= 15; bits++) runs.push_back({2, bits});
  runs.push_back({14, 16});
  runs.push_back({12, 18});
  return findSlot(runs, value, "distance");
}

}  // namespace

void Stream29::tables(const Tables29& tables, bool delta, const std::vector<LengthCode>& prefix) {
  bits_.alignToByte();
  bits_.put(0, 1);  // not a PPMd block
  bits_.put(delta ? 1 : 0, 1);
  // With zeros as the old lengths, the changes sent by lengths() are the lengths themselves.
  if (!delta) std::fill(old_.begin(), old_.end(), 0);
  putCodeLengthAlphabet(bits_, tables.bitLen);
  const CodeBook codes(tables.bitLen);
  for (const LengthCode& code : prefix) {
    codes.put(bits_, code.code);
    // The even run codes, 16 and 18, carry 3 extra bits, the odd ones, 17 and 19, carry 7.
    if (code.code >= 16) bits_.put(code.extra, code.code % 2 == 0 ? 3 : 7);
  }
  std::vector<uint8_t> all;
  for (const auto* part : {&tables.main, &tables.dist, &tables.lowDist, &tables.repLen}) {
    all.insert(all.end(), part->begin(), part->end());
  }
  // lengths() reads old_ at each index of `all`, so a set that is not 299 + 60 + 17 + 28 = 404
  // lengths long must stop here.
  ASSERT_EQ(all.size(), old_.size());
  lengths(all, codes, tables.bitLen);
  old_ = all;
  main_ = CodeBook(tables.main);
  dist_ = CodeBook(tables.dist);
  lowDist_ = CodeBook(tables.lowDist);
  repLen_ = CodeBook(tables.repLen);
  // A new table set also ends a running low-bit repeat, so the next long distance sends its low
  // bits again.
  prevLow_ = 0;
  lowRepeat_ = 0;
}

// Runs of zeros and of the previous length wherever the code-length
// alphabet has them; every other length as its change to the old one.
void Stream29::lengths(const std::vector<uint8_t>& all, const CodeBook& codes,
                       const std::vector<uint8_t>& bitLen) {
  auto runCode = [&](uint32_t code, size_t count) {
    codes.put(bits_, code);
    if (code % 2 == 0) {
      bits_.put(static_cast<uint32_t>(count - 3), 3);
    } else {
      bits_.put(static_cast<uint32_t>(count - 11), 7);
    }
  };
  for (size_t i = 0; i < all.size();) {
    const uint8_t value = all[i];
    const bool previous = i > 0 && all[i - 1] == value;
    size_t run = 0;
    while ((value == 0 || previous) && i + run < all.size() && all[i + run] == value) run++;
    const uint32_t longCode = value == 0 ? 19 : 17;
    // A run code of length 0 in bitLen cannot be written, so the run falls to the short code or to
    // single lengths. The caps are what the extra bits hold: 11 + 127 = 138 and 3 + 7 = 10. Of 140
    // zeros, 138 go in one code and 2 singly.
    if (run >= 11 && bitLen[longCode] != 0) {
      run = std::min<size_t>(run, 138);
      runCode(longCode, run);
      i += run;
    } else if (run >= 3 && bitLen[longCode - 1] != 0) {
      run = std::min<size_t>(run, 10);
      runCode(longCode - 1, run);
      i += run;
    } else {
      // The change is taken modulo 16: from 9 to 5 it is 12, and (9 + 12) & 15 gives 5 back.
      codes.put(bits_, (value - old_[i]) & 15);
      i++;
    }
  }
}

void Stream29::literal(uint8_t value) { main_.put(bits_, value); }

void Stream29::literals(const std::vector<uint8_t>& values) {
  for (uint8_t value : values) literal(value);
}

void Stream29::mainSymbol(uint32_t symbol) { main_.put(bits_, symbol); }

void Stream29::match(uint32_t length, uint32_t distance, LowBits low) {
  // The far-distance bonus is not sent, so it comes off first. Length 260 at 0x40000 leaves 260 -
  // 2 - 3 = 255: slot 27, symbol 298, the last of the main table.
  const uint32_t bonus = (distance >= 0x2000) + (distance >= 0x40000);
  const Slot len = lengthSlot(length - bonus - 3);
  main_.put(bits_, 271 + len.slot);
  bits_.put(len.extra, len.bits);
  this->distance(distance, low);
}

void Stream29::distance(uint32_t distance, LowBits low) {
  const Slot dist = distanceSlot(distance - 1);
  dist_.put(bits_, dist.slot);
  // Slots 0 to 9 have at most 3 extra bits, sent as they are. From slot 10 on the low four bits go
  // through lowDist_ and only the rest is sent raw.
  if (dist.slot <= 9) {
    bits_.put(dist.extra, dist.bits);
    return;
  }
  bits_.put(dist.extra >> 4, dist.bits - 4);
  const uint32_t lowBits = dist.extra & 15;
  if (low == LowBits::Repeat) {
    EXPECT_EQ(lowBits, prevLow_) << "a repeat gives the last low bits";
    lowDist_.put(bits_, 16);
    lowRepeat_ = 15;
  } else if (lowRepeat_ > 0) {
    // During a repeat nothing is written for the low bits, so a distance with others could not be
    // expressed.
    EXPECT_EQ(lowBits, prevLow_) << "distance " << distance << " falls in a repeat of other low bits";
    lowRepeat_--;
  } else {
    lowDist_.put(bits_, lowBits);
    prevLow_ = lowBits;
  }
}

void Stream29::shortMatch(uint32_t distance) {
  const uint32_t bases[] = {0, 4, 8, 16, 32, 64, 128, 192, 256};
  const uint32_t bits[] = {2, 2, 3, 4, 5, 6, 6, 6};
  for (uint32_t k = 0; k < 8; k++) {
    // bases[k + 1] is the end of range k, hence nine bases for eight symbols. Distance 100 gives
    // 99, so k = 5: symbol 268 and 99 - 64 = 35 in 6 bits. Distance 0 wraps round and fails.
    if (distance - 1 < bases[k + 1]) {
      main_.put(bits_, 263 + k);
      bits_.put(distance - 1 - bases[k], bits[k]);
      return;
    }
  }
  ADD_FAILURE() << "no short distance " << distance;
}

void Stream29::repMatch(uint32_t index, uint32_t length) {
  // Repeated distances carry no bonus, and the shortest length is 2 instead of 3.
  const Slot len = lengthSlot(length - 2);
  main_.put(bits_, 259 + index);
  repLen_.put(bits_, len.slot);
  bits_.put(len.extra, len.bits);
}

void Stream29::repeatLast() { main_.put(bits_, 258); }

void Stream29::filter(const FilterCode& code) { filterRaw(code.first(), code.bytes()); }

void Stream29::filterRaw(uint8_t flags, const std::vector<uint8_t>& code) {
  main_.put(bits_, 257);
  const size_t length = code.size();
  // The low three bits of the first byte hold length - 1 up to 6 bytes; 6 there announces a byte
  // with length - 7, and 7 a 16-bit length. Ten bytes give 6, then 3. An empty code takes the
  // 16-bit form.
  if (length >= 1 && length <= 6) {
    bits_.put(flags | static_cast<uint32_t>(length - 1), 8);
  } else if (length >= 7 && length < 7 + 256) {
    bits_.put(flags | 6u, 8);
    bits_.put(static_cast<uint32_t>(length - 7), 8);
  } else {
    bits_.put(flags | 7u, 8);
    bits_.put(static_cast<uint32_t>(length), 16);
  }
  for (uint8_t b : code) bits_.put(b, 8);
}

void Stream29::endOfBlock(BlockEnd end) {
  main_.put(bits_, 256);
  switch (end) {
    case BlockEnd::NewTables:
      bits_.put(1, 1);
      break;
    case BlockEnd::EntryEnds:
      bits_.put(0, 2);
      break;
    case BlockEnd::EntryEndsNewTables:
      bits_.put(1, 2);
      break;
  }
}

void Stream29::ppmBytes(const std::vector<uint8_t>& bytes) {
  bits_.alignToByte();
  for (uint8_t b : bytes) bits_.put(b, 8);
}

std::vector<uint8_t> Stream29::takeEntry() {
  std::vector<uint8_t> bytes = bits_.bytes();
  bits_ = BitWriter();
  return bytes;
}

}  // namespace vek
