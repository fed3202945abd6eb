// The pieces of the older method's stream checked on their own: slots,
// table sets and filter code, read back with the module's bit reader,
// tables and filter numbers.
#include <gtest/gtest.h>

#include <vector>

#include "compress/bit_writer.h"
#include "compress/filter_code29.h"
#include "compress/table_writer.h"
#include "decode/bit_reader.h"
#include "decode/filter29.h"
#include "decode/huff_table.h"
#include "format/alphabet29.h"

namespace vek::pack {

namespace {

// The slot bases from the rules the decoder follows: each base is the one
// before plus 2 to the power of the bits of the slot before.
std::vector<uint32_t> bases(const std::vector<uint32_t>& bits) {
  std::vector<uint32_t> result(bits.size(), 0);
  for (size_t s = 1; s < bits.size(); s++) result[s] = result[s - 1] + (1u << bits[s - 1]);
  return result;
}

std::vector<uint32_t> lengthBits() {
  std::vector<uint32_t> bits(8, 0);
  for (uint32_t e = 1; e <= 5; e++) bits.insert(bits.end(), 4, e);
  return bits;
}

std::vector<uint32_t> distanceBits() {
  std::vector<uint32_t> bits(4, 0);
  for (uint32_t e = 1; e <= 15; e++) bits.insert(bits.end(), 2, e);
  bits.insert(bits.end(), 14, 16);
  bits.insert(bits.end(), 12, 18);
  return bits;
}

TEST(LzFormat29Test, SlotsRebuildEveryLengthAndDistance) {
  const std::vector<uint32_t> lBits = lengthBits();
  const std::vector<uint32_t> lBase = bases(lBits);
  ASSERT_EQ(lBits.size(), kRepeatLengthSymbols29);
  for (uint32_t value = 0; value < 256; value++) {
    const SlotCode code = lengthSlot29(value);
    ASSERT_LT(code.slot, kRepeatLengthSymbols29);
    EXPECT_EQ(code.bits, lBits[code.slot]);
    EXPECT_LT(code.extra, 1u << code.bits);
    EXPECT_EQ(lBase[code.slot] + code.extra, value);
  }
  const std::vector<uint32_t> dBits = distanceBits();
  const std::vector<uint32_t> dBase = bases(dBits);
  ASSERT_EQ(dBits.size(), kDistanceSymbols29);
  EXPECT_EQ(dBase.back() + (1u << dBits.back()), kMaxDistance29) << "the last slot ends at 4 MiB";
  for (uint32_t distance = 1; distance <= kMaxDistance29; distance += distance < 5000 ? 1 : 997) {
    const SlotCode code = distanceSlot29(distance);
    ASSERT_LT(code.slot, kDistanceSymbols29);
    ASSERT_EQ(code.bits, dBits[code.slot]) << distance;
    ASSERT_EQ(distanceBits29(code.slot), code.bits);
    ASSERT_EQ(dBase[code.slot] + code.extra + 1, distance);
  }
  EXPECT_EQ(distanceSlot29(kMaxDistance29).slot, kDistanceSymbols29 - 1);
  for (uint32_t distance = 1; distance <= kShortMatchDistances29; distance++) {
    const SlotCode code = shortDistanceSlot29(distance);
    ASSERT_LT(code.slot, 8u);
    EXPECT_LT(code.extra, 1u << code.bits);
    EXPECT_EQ(kShortBases29[code.slot] + 1 + code.extra, distance);
  }
  EXPECT_EQ(lengthBonus29(0x1FFF), 0u);
  EXPECT_EQ(lengthBonus29(0x2000), 1u);
  EXPECT_EQ(lengthBonus29(0x3FFFF), 1u);
  EXPECT_EQ(lengthBonus29(0x40000), 2u);
}

// Bytes with slack after them for the reader's eight-byte loads.
std::vector<uint8_t> padded(BitWriter bits) {
  bits.alignToByte();
  std::vector<uint8_t> bytes = bits.bytes();
  bytes.resize(bytes.size() + 16, 0);
  return bytes;
}

// Reads a set of code lengths as the decoder does: the length table's own
// lengths in four bits each (15 escapes zeros), then the lengths with run
// codes 16 to 19 and, where `old` is given, changes modulo 16.
std::vector<uint8_t> readCodeLengths(BitReader& in, size_t count, const std::vector<uint8_t>& old) {
  uint8_t lengthLengths[20] = {};
  for (size_t i = 0; i < 20;) {
    const uint32_t length = in.readBits(4);
    if (length == 15) {
      const uint32_t zeros = in.readBits(4);
      if (zeros != 0) {
        for (uint32_t k = 0; k < zeros + 2 && i < 20; k++) lengthLengths[i++] = 0;
        continue;
      }
    }
    lengthLengths[i++] = static_cast<uint8_t>(length);
  }
  HuffTable table;
  buildTable(lengthLengths, 20, table);
  std::vector<uint8_t> lengths;
  while (lengths.size() < count) {
    const uint32_t symbol = decodeSymbol(in, table);
    if (symbol < 16) {
      lengths.push_back(static_cast<uint8_t>((symbol + old[lengths.size()]) & 15));
      continue;
    }
    const uint32_t run = symbol % 2 == 0 ? in.readBits(3) + 3 : in.readBits(7) + 11;
    const bool zeros = symbol >= 18;
    if (!zeros && lengths.empty()) continue;
    const uint8_t value = zeros ? 0 : lengths.back();
    for (uint32_t k = 0; k < run && lengths.size() < count; k++) lengths.push_back(value);
  }
  return lengths;
}

TEST(LzFormat29Test, CodeLengthsReadBackFreshAndAsChanges) {
  std::vector<uint8_t> previous(kAllCodeLengths29, 0);
  for (size_t i = 0; i < 256; i++) previous[i] = static_cast<uint8_t>(8 + i % 3);
  previous[300] = 14;
  std::vector<uint8_t> next = previous;
  // Runs of zeros long and short, a run of one length, single changes.
  for (size_t i = 40; i < 200; i++) next[i] = 0;
  for (size_t i = 210; i < 215; i++) next[i] = 0;
  for (size_t i = 260; i < 299; i++) next[i] = 9;
  next[300] = 1;  // from 14: a change of 3 modulo 16
  next[403] = 15;
  const struct {
    const char* name;
    bool asChanges;
  } kCases[] = {{"fresh", false}, {"changes", true}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    BitWriter bits;
    writeCodeLengths(bits, next, test.asChanges ? &previous : nullptr);
    const std::vector<uint8_t> bytes = padded(bits);
    BitReader in{bytes.data()};
    const std::vector<uint8_t> zeros(kAllCodeLengths29, 0);
    EXPECT_EQ(readCodeLengths(in, kAllCodeLengths29, test.asChanges ? previous : zeros), next);
    EXPECT_EQ(uint64_t(in.pos) * 8 + in.bit, bits.bitCount()) << "nothing left over";
  }
}

// The parts of one filter code as the decoder takes them apart.
struct ReadCall {
  bool numberGiven = false;
  uint32_t number = 0;
  uint32_t blockStart = 0;
  bool lengthGiven = false;
  uint32_t blockLength = 0;
  uint32_t registerMask = 0;
  uint32_t registers[7] = {};
  FilterKind29 program = StdNone;
};

ReadCall readCall(const std::vector<uint8_t>& bytes, bool definesProgram) {
  ReadCall call;
  const uint8_t first = bytes.at(0);
  uint32_t length = (first & 7) + 1;
  size_t at = 1;
  if (length == 7) length = bytes.at(at++) + 7;
  else if (length == 8) {
    length = bytes.at(at) * 256u + bytes.at(at + 1);
    at += 2;
  }
  EXPECT_EQ(bytes.size(), at + length) << "the length counts the code";
  std::vector<uint8_t> code(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  code.resize(code.size() + 16, 0);
  BitReader in{code.data()};
  call.numberGiven = first & 0x80;
  if (call.numberGiven) call.number = readFilterNumber(in);
  call.blockStart = readFilterNumber(in);
  EXPECT_FALSE(first & 0x40);
  call.lengthGiven = first & 0x20;
  if (call.lengthGiven) call.blockLength = readFilterNumber(in);
  if (first & 0x10) {
    call.registerMask = in.readBits(7);
    for (int i = 0; i < 7; i++) {
      if (call.registerMask & (1u << i)) call.registers[i] = readFilterNumber(in);
    }
  }
  if (definesProgram) {
    const uint32_t programLength = readFilterNumber(in);
    std::vector<uint8_t> program(programLength);
    for (uint8_t& byte : program) byte = static_cast<uint8_t>(in.readBits(8));
    call.program = prepareFilterProgram29(program.data(), programLength);
  }
  EXPECT_FALSE(first & 0x08) << "no global data";
  EXPECT_LE(static_cast<uint32_t>(in.pos), length);
  return call;
}

TEST(LzFormat29Test, FilterCodeDefinesEachKindOnceAndSendsOnlyWhatChanged) {
  FilterCodeWriter29 writer;
  // E8E9 is defined as number 0 (sent as 1, since 0 resets everything).
  ReadCall call = readCall(writer.callCode({StdE8E9, 0, 0}, 0x10000), true);
  EXPECT_TRUE(call.numberGiven);
  EXPECT_EQ(call.number, 1u);
  EXPECT_EQ(call.blockStart, 0u);
  EXPECT_TRUE(call.lengthGiven);
  EXPECT_EQ(call.blockLength, 0x10000u);
  EXPECT_EQ(call.registerMask, 0u);
  EXPECT_EQ(call.program, StdE8E9);

  // The same again: the last filter with its old length, a single byte.
  const std::vector<uint8_t> again = writer.callCode({StdE8E9, 0, 0}, 0x10000);
  EXPECT_EQ(again.size(), 2u);
  call = readCall(again, false);
  EXPECT_FALSE(call.numberGiven);
  EXPECT_FALSE(call.lengthGiven);

  // A new kind with its registers becomes number 1; its long program
  // needs the code length in a byte of its own.
  const std::vector<uint8_t> audio = writer.callCode({StdAudio, 4, 0}, 300);
  EXPECT_EQ(audio[0] & 7, 6);
  call = readCall(audio, true);
  EXPECT_EQ(call.number, 2u);
  EXPECT_EQ(call.registerMask, 1u);
  EXPECT_EQ(call.registers[0], 4u);
  EXPECT_EQ(call.blockLength, 300u);
  EXPECT_EQ(call.program, StdAudio);

  // Back to E8E9 by number, with another length.
  call = readCall(writer.callCode({StdE8E9, 0, 0}, 77), false);
  EXPECT_TRUE(call.numberGiven);
  EXPECT_EQ(call.number, 1u);
  EXPECT_EQ(call.blockLength, 77u);

  // RGB sends both registers; after a reset E8E9 is defined anew.
  call = readCall(writer.callCode({StdRgb, 3 * 640 + 3, 2}, 3 * 640 * 8), true);
  EXPECT_EQ(call.registerMask, 3u);
  EXPECT_EQ(call.registers[0], 3u * 640 + 3);
  EXPECT_EQ(call.registers[1], 2u);
  EXPECT_EQ(call.program, StdRgb);
  writer.reset();
  call = readCall(writer.callCode({StdE8E9, 0, 0}, 77), true);
  EXPECT_EQ(call.number, 1u);
  EXPECT_TRUE(call.lengthGiven);
  EXPECT_EQ(call.program, StdE8E9);
}

TEST(LzFormat29Test, FilterNumbersReadBackInEveryWidth) {
  for (uint32_t value : {0u, 15u, 16u, 255u, 256u, 0xFFFFu, 0x10000u, 0xFFFFFFFFu}) {
    BitWriter bits;
    writeFilterNumber(bits, value);
    bits.write(0x2A, 6);  // what follows is still in place
    const std::vector<uint8_t> bytes = padded(bits);
    BitReader in{bytes.data()};
    EXPECT_EQ(readFilterNumber(in), value);
    EXPECT_EQ(in.readBits(6), 0x2Au) << value;
  }
}

}  // namespace

}  // namespace vek::pack
