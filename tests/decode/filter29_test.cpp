/*
 * Checks the filter machinery from single encoded numbers up to whole write-outs. Most tests build
 * a filter code, add it, put encoded data into the window and compare what a flush hands out with
 * the plain data. The code has to be added before its data, because a block start counts from the
 * write position at that moment. Definitions, pending calls and window positions live in the
 * fixture's decoder and carry over between steps of one test, so rounds that need a fresh
 * definition list reset it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compress/filter_program29.h"
#include "compress/filter_transform.h"
#include "compress/filter_transform29.h"
#include "filter29_fixture.h"

namespace vek {

namespace {

// Bytes without structure, so that a filter applied by mistake shows.
std::vector<uint8_t> pattern(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) {
    // The state wraps modulo 2^32, and the output is taken from bits 16 to 23 because the low bits
    // of such a generator repeat after short periods.
    seed = seed * 1103515245 + 12345;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

// Code with calls at `count` places, for the E8 filter to change.
std::vector<uint8_t> x86Calls(size_t count) {
  std::vector<uint8_t> code(count, 0x90);
  // The bound leaves room for the opcode and its four-byte operand, so the copy below stays inside
  // the vector.
  for (size_t i = 0; i + 5 <= count; i += 11) {
    code[i] = 0xE8;
    // Operands start negative and turn positive: place 0 gets -0x300, stored as 0xFFFFFD00, and
    // place 22 gets 814 - 768 = 46.
    const uint32_t relative = static_cast<uint32_t>(i * 37) - 0x300;
    std::memcpy(&code[i + 1], &relative, 4);
  }
  return code;
}

uint32_t readNumber(const std::vector<uint8_t>& bytes, uint32_t& bitsUsed) {
  std::vector<uint8_t> padded = bytes;
  // The padding gives the reader room to look ahead past the last encoded byte.
  padded.resize(bytes.size() + 16);
  BitReader reader;
  reader.buffer = padded.data();
  const uint32_t value = readFilterNumber(reader);
  bitsUsed = static_cast<uint32_t>(reader.pos) * 8 + reader.bit;
  return value;
}

TEST(FilterNumberTest, AllEncodings) {
  struct Case {
    NumberForm form;
    uint32_t value;
    uint32_t bits;
  };
  // The bit counts are the two selector bits plus the payload: 2 + 4, 2 + 8, 2 + 4 + 8, 2 + 16 and
  // 2 + 32. The form is forced, so a short 0 really takes 18 bits.
  const Case cases[] = {
      {NumberForm::Nibble, 0, 6},           {NumberForm::Nibble, 15, 6},
      {NumberForm::Byte, 16, 10},           {NumberForm::Byte, 255, 10},
      {NumberForm::NegativeByte, 0xFFFFFF00, 14}, {NumberForm::NegativeByte, 0xFFFFFFFF, 14},
      {NumberForm::Short, 0, 18},           {NumberForm::Short, 0xFFFF, 18},
      {NumberForm::Long, 0x12345678, 34},   {NumberForm::Long, 0xFFFFFFFF, 34},
  };
  for (const Case& c : cases) {
    BitWriter out;
    out.put(1, 1);  // numbers need not start on a byte
    putFilterNumber(out, c.value, c.form);
    // A marker directly behind the number: it reads back correctly only if the reader stopped on
    // the exact bit.
    out.put(0x2A5, 10);
    std::vector<uint8_t> bytes = out.bytes();
    BitReader reader;
    bytes.resize(bytes.size() + 16);
    reader.buffer = bytes.data();
    reader.skipBits(1);
    EXPECT_EQ(readFilterNumber(reader), c.value) << c.value;
    EXPECT_EQ(reader.pos * 8 + static_cast<int32_t>(reader.bit), static_cast<int32_t>(c.bits + 1))
        << c.value;
    EXPECT_EQ(reader.readBits(10), 0x2A5u) << c.value;
  }
  // A byte form that holds a value below 16 is read as the negative form,
  // which takes four more bits.
  BitWriter out;
  // Selector 1, then byte 0x05, whose high four bits are zero. The reader keeps the 5 as the upper
  // half and takes 0xC as the lower, giving 0x5C under 24 one bits, in 2 + 8 + 4 = 14 bits.
  out.put(1, 2);
  out.put(0x05, 8);
  out.put(0xC, 4);
  uint32_t bits;
  EXPECT_EQ(readNumber(out.bytes(), bits), 0xFFFFFF5Cu);
  EXPECT_EQ(bits, 14u);
}

TEST(FilterProgramTest, StandardOnlyWithLengthCrcAndCheckByte) {
  for (const StandardProgram29& entry : kStandardPrograms29) {
    std::vector<uint8_t> program = pack::standardFilterProgram29(entry.kind);
    EXPECT_EQ(prepareFilterProgram29(program.data(), entry.length), entry.kind);
    program[entry.length / 2] ^= 0x10;
    EXPECT_EQ(prepareFilterProgram29(program.data(), entry.length), StdNone) << "changed byte";
    // The right CRC without the check byte.
    const std::vector<uint8_t> unchecked = pack::bytesWithCrc29(entry.length, entry.crc, 7, false);
    uint8_t check = 0;
    // The first byte of a program must equal the XOR of the bytes after it. The assertion below
    // makes sure these bytes do not meet that by chance, which would leave the check byte
    // untested.
    for (size_t i = 1; i < unchecked.size(); i++) check ^= unchecked[i];
    ASSERT_NE(check, unchecked[0]);
    EXPECT_EQ(prepareFilterProgram29(unchecked.data(), entry.length), StdNone) << "check byte";
  }
  // A length that no row has, with an E8 program's CRC.
  const std::vector<uint8_t> longer = pack::bytesWithCrc29(54, 0xAD576887, 1, true);
  EXPECT_EQ(prepareFilterProgram29(longer.data(), 54), StdNone);
}

TEST_F(Filter29Test, NewDefinitionSetsUpItsCall) {
  startAt(100);
  FilterCode code = standardCall(StdE8, 20, 300);
  code.farStart = true;
  code.registers = {{0, 7}, {4, 0x1234}, {6, 0xFFFFFFF0}};
  code.hasGlobal = true;
  code.global = {1, 2, 3};
  ASSERT_TRUE(add(code));
  ASSERT_EQ(definitions(), 1u);
  EXPECT_EQ(definition(0).kind, StdE8);
  EXPECT_EQ(definition(0).oldLength, 300u);
  const std::vector<FilterCall29> calls = pendingCalls();
  ASSERT_EQ(calls.size(), 1u);
  const FilterCall29& call = calls[0];
  // The start is relative to the write position, 100, and the far flag adds 258, so the block
  // begins at 378.
  EXPECT_EQ(call.blockStart, 100u + 20 + 258);
  EXPECT_EQ(call.blockLength, 300u);
  EXPECT_EQ(call.kind, StdE8);
  EXPECT_EQ(call.execCount, 0u);
  // Registers the code lists take its values, and R3 gets the address of the global area by
  // default. Setting R4 to 0x1234 leaves the call's block length at 300.
  const uint32_t registers[7] = {7, 0, 0, 0x3C000, 0x1234, 0, 0xFFFFFFF0};
  for (int i = 0; i < 7; i++) EXPECT_EQ(call.registers[i], registers[i]) << "R" << i;
  ASSERT_EQ(call.extra.size, 3u);
  EXPECT_EQ(call.extra.bytes[2], 3);
}

TEST_F(Filter29Test, DefinitionsAreReusedByNumberOrAsTheLastOne) {
  ASSERT_TRUE(add(standardCall(StdE8, 0, 10)));
  FilterCode second = standardCall(StdDelta, 0, 20);
  second.hasNumber = true;
  second.number = 2;  // definition 1, new
  ASSERT_TRUE(add(second));

  // An empty code has no flags and holds just a block start of 0, so definition and length both
  // come from what the decoder remembers: definition 1 with 20 bytes.
  FilterCode again;  // the last one, with its old length
  ASSERT_TRUE(add(again));
  FilterCode first;
  first.hasNumber = true;
  first.number = 1;
  ASSERT_TRUE(add(first));
  FilterCode beyond;
  beyond.hasNumber = true;
  // Number 4 means definition 3, but with two definitions the next new one is 2. The rejected code
  // must add no call either, hence four calls below.
  beyond.number = 4;
  EXPECT_FALSE(add(beyond));

  ASSERT_EQ(definitions(), 2u);
  const std::vector<FilterCall29> calls = pendingCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].parent, 1u);
  EXPECT_EQ(calls[2].kind, StdDelta);
  EXPECT_EQ(calls[2].blockLength, 20u);
  EXPECT_EQ(calls[2].execCount, 1u);
  // This is the second call of definition 0, so its count is 1, and R5 receives the same count.
  EXPECT_EQ(calls[3].parent, 0u);
  EXPECT_EQ(calls[3].blockLength, 10u);
  EXPECT_EQ(calls[3].registers[5], 1u);
}

TEST_F(Filter29Test, NumberZeroResetsEverything) {
  ASSERT_TRUE(add(standardCall(StdE8, 0, 10)));
  FilterCode second = standardCall(StdDelta, 0, 20);
  second.hasNumber = true;
  second.number = 2;
  ASSERT_TRUE(add(second));

  // Number 0 drops both definitions and both pending calls before the rest of the code is read, so
  // the program it carries becomes definition 0 with a count starting at 0.
  FilterCode restart = standardCall(StdAudio, 5, 30);
  restart.hasNumber = true;
  restart.number = 0;
  ASSERT_TRUE(add(restart));
  ASSERT_EQ(definitions(), 1u);
  EXPECT_EQ(definition(0).kind, StdAudio);
  const std::vector<FilterCall29> calls = pendingCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].blockLength, 30u);
  EXPECT_EQ(calls[0].execCount, 0u);
}

TEST_F(Filter29Test, SolidResetKeepsDefinitions) {
  ASSERT_TRUE(add(standardCall(StdE8, 0, 10)));
  reset(true);
  EXPECT_TRUE(pendingCalls().empty());
  // This code brings neither program nor length, so it succeeds only if the solid reset kept
  // definition 0 together with its old length of 10.
  ASSERT_TRUE(add(FilterCode{}));
  EXPECT_EQ(pendingCalls().at(0).blockLength, 10u);
  reset(false);
  EXPECT_EQ(definitions(), 0u);
  EXPECT_TRUE(pendingCalls().empty());
}

TEST_F(Filter29Test, RejectsImpossibleCode) {
  FilterCode tooMuchGlobal = standardCall(StdE8, 0, 4);
  tooMuchGlobal.hasGlobal = true;
  tooMuchGlobal.global.assign(8129, 0);
  EXPECT_FALSE(add(tooMuchGlobal)) << "global data above 8128 bytes";

  // Written by hand: the writer helper sends no program without bytes.
  for (uint32_t length : {0u, 0x10000u}) {
    BitWriter out;
    putFilterNumber(out, 0);
    putFilterNumber(out, length);
    // With no definitions left, the decoder expects a program after the block start and reads the
    // second number as its length. With one left, the same bytes would be a valid reuse.
    reset(false);
    EXPECT_FALSE(addRaw(0, out.bytes())) << "program length " << length;
  }
  reset(false);

  FilterCode largestGlobal = standardCall(StdE8, 0, 4);
  largestGlobal.hasGlobal = true;
  largestGlobal.global.assign(8128, 0x5A);
  EXPECT_TRUE(add(largestGlobal));
}

// The code reader stops three bytes before the end of its 32 KiB buffer.
TEST_F(Filter29Test, CodeReaderOverflow) {
  // Three bytes come before the program: the block start and the program
  // length, 6 + 18 bits.
  constexpr uint32_t kLargestProgram = 0x8000 - 6;
  // The largest program makes 3 + 32762 = 32765 bytes, exactly three short of the buffer's 32768;
  // one byte more must fail. The contents match no standard program, which is no reason for
  // rejection.
  for (uint32_t length : {kLargestProgram, kLargestProgram + 1}) {
    FilterCode code;
    code.program = pattern(length, length);
    const std::vector<uint8_t> bytes = code.bytes();
    ASSERT_EQ(bytes.size(), 3 + length);
    reset(false);
    EXPECT_EQ(addRaw(code.first(), bytes), length == kLargestProgram) << length;
  }
  // Global data that runs past the end; the slot it was read into is
  // taken by the next call.
  FilterCode code;
  // The program itself fits: 3 + 32568 bytes. The global data's 18-bit size and 300 bytes then run
  // past the end, so the code fails after its definition exists, and the empty code below can
  // reuse that definition.
  code.program = pattern(0x8000 - 200, 1);
  code.hasGlobal = true;
  code.global.assign(300, 1);
  reset(false);
  EXPECT_FALSE(add(code));
  EXPECT_TRUE(add(FilterCode{}));
  EXPECT_EQ(pendingCalls().size(), 1u);
}

TEST_F(Filter29Test, DefinitionAndCallLimits) {
  for (uint32_t n = 0; n <= 8192; n++) {
    FilterCode code = standardCall(StdE8, 0, 4);
    code.hasNumber = true;
    // Numbers start at 1 because 0 would reset the list. Number n + 1 selects definition n, which
    // is one past the last and therefore new.
    code.number = n + 1;
    ASSERT_TRUE(add(code)) << n;
  }
  EXPECT_EQ(definitions(), 8193u);
  EXPECT_EQ(pendingCalls().size(), 8193u);
  FilterCode beyond = standardCall(StdE8, 0, 4);
  beyond.hasNumber = true;
  beyond.number = 8194;
  EXPECT_FALSE(add(beyond)) << "definition 8193";
  FilterCode reuse;
  reuse.hasNumber = true;
  reuse.number = 1;
  EXPECT_FALSE(add(reuse)) << "a full call list";
  // A write-out frees the slots.
  put(std::vector<uint8_t>(8, 0));
  flush();
  EXPECT_TRUE(add(reuse));
}

TEST_F(Filter29Test, UnfilteredWindowGoesOutAsIs) {
  const std::vector<uint8_t> data = pattern(1000, 1);
  put(data);
  EXPECT_EQ(flush(), data);
  EXPECT_EQ(produced(), 1000u);
}

TEST_F(Filter29Test, E8BlockIsRestored) {
  const std::vector<uint8_t> prefix = pattern(77, 2);
  const std::vector<uint8_t> code = x86Calls(500);
  std::vector<uint8_t> encoded = code;
  // The transform depends on the block's position in the output, so 77 here has to equal the
  // prefix length and the start given to the call.
  pack::forwardE8Std29(encoded.data(), encoded.size(), 77, false);
  ASSERT_NE(encoded, code);
  const std::vector<uint8_t> suffix = pattern(33, 3);

  ASSERT_TRUE(add(standardCall(StdE8, 77, 500)));
  put(prefix);
  put(encoded);
  put(suffix);
  std::vector<uint8_t> expected = prefix;
  expected.insert(expected.end(), code.begin(), code.end());
  expected.insert(expected.end(), suffix.begin(), suffix.end());
  EXPECT_EQ(flush(), expected);
  EXPECT_TRUE(pendingCalls().empty());
}

TEST_F(Filter29Test, NonStandardProgramLeavesTheBlock) {
  const std::vector<uint8_t> encoded = x86Calls(200);
  const std::vector<uint8_t> programs[] = {
      pack::bytesWithCrc29(53, 0x12345678, 1, true),  // wrong CRC
      pack::bytesWithCrc29(53, 0xAD576887, 1, false),  // no check byte
  };
  for (const std::vector<uint8_t>& program : programs) {
    reset(false);
    FilterCode code = standardCall(StdE8, 0, 200);
    code.program = program;
    // An unrecognised program is still accepted as a definition and gets a call; its kind StdNone
    // makes the write-out pass the block through unchanged.
    ASSERT_TRUE(add(code));
    EXPECT_EQ(definition(0).kind, StdNone);
    put(encoded);
    EXPECT_EQ(flush(), encoded);
  }
}

TEST_F(Filter29Test, DeltaOutputComesFromBehindTheInput) {
  const std::vector<uint8_t> samples = pattern(600, 4);
  std::vector<uint8_t> encoded(600);
  pack::forwardDelta(samples.data(), encoded.data(), samples.size(), 3);
  FilterCode code = standardCall(StdDelta, 0, 600);
  // R0 is the channel count and has to match the 3 given to forwardDelta, or the bytes would be
  // regrouped wrongly.
  code.registers = {{0, 3}};
  ASSERT_TRUE(add(code));
  put(encoded);
  EXPECT_EQ(flush(), samples);
}

TEST_F(Filter29Test, ChainedCallsOnOneBlockWriteOnlyTheLastResult) {
  // The decoder runs delta, then E8 on its result: the writer applies them
  // the other way round.
  const std::vector<uint8_t> code = x86Calls(400);
  std::vector<uint8_t> afterE8 = code;
  pack::forwardE8Std29(afterE8.data(), afterE8.size(), 0, true);
  std::vector<uint8_t> encoded(400);
  pack::forwardDelta(afterE8.data(), encoded.data(), 400, 2);

  FilterCode delta = standardCall(StdDelta, 0, 400);
  delta.registers = {{0, 2}};
  ASSERT_TRUE(add(delta));
  FilterCode e8 = standardCall(StdE8E9, 0, 400);
  // Number 2 makes this a second definition. Its start and length equal those of the delta call
  // and nothing was put in between, so the two calls chain on one block, and the output is counted
  // once, as 400 bytes.
  e8.hasNumber = true;
  e8.number = 2;
  ASSERT_TRUE(add(e8));
  put(encoded);
  EXPECT_EQ(flush(), code);
  EXPECT_EQ(produced(), 400u);
}

TEST_F(Filter29Test, IncompleteBlockWaitsForTheNextWriteOut) {
  const std::vector<uint8_t> prefix = pattern(50, 5);
  const std::vector<uint8_t> code = x86Calls(300);
  std::vector<uint8_t> encoded = code;
  pack::forwardE8Std29(encoded.data(), encoded.size(), 50, false);

  ASSERT_TRUE(add(standardCall(StdE8, 50, 300)));
  put(prefix);
  put(std::vector<uint8_t>(encoded.begin(), encoded.begin() + 120));
  // Only 120 of the block's 300 bytes are there, so the write-out stops at the block's start and
  // holds the partial data back with its call.
  EXPECT_EQ(flush(), prefix);
  ASSERT_EQ(pendingCalls().size(), 1u);
  put(std::vector<uint8_t>(encoded.begin() + 120, encoded.end()));
  put({1, 2, 3});
  // The prefix has already gone out, so the second write-out starts with the restored block. Its
  // position is still 50, as used for encoding.
  std::vector<uint8_t> expected = code;
  for (uint8_t b : {1, 2, 3}) expected.push_back(b);
  EXPECT_EQ(flush(), expected);
}

TEST_F(Filter29Test, BlockAcrossTheWindowEnd) {
  const std::vector<uint8_t> samples = pattern(1000, 6);
  std::vector<uint8_t> encoded(1000);
  pack::forwardDelta(samples.data(), encoded.data(), samples.size(), 4);
  // The block has 300 bytes before the window's end and 700 after the wrap, so the filter must get
  // both pieces as one input, with the channels running on across the seam.
  startAt(kWindowSize - 300);
  FilterCode code = standardCall(StdDelta, 0, 1000);
  code.registers = {{0, 4}};
  ASSERT_TRUE(add(code));
  put(encoded);
  EXPECT_EQ(writePos(), 700u);
  EXPECT_EQ(flush(), samples);
}

TEST_F(Filter29Test, CallInTheNextPassWaitsOneWriteOut) {
  // Unwritten data ahead of the write position: a block start beyond it
  // belongs to the window's next pass.
  startAt(1000);
  // The write position becomes 261144, 2000 bytes short of the unwritten data's start at 1000. A
  // start 2500 ahead wraps to 1500, inside that data, and without the nextWindow mark the call
  // would be applied to these older bytes.
  put(pattern(kWindowSize - 2000, 7));
  ASSERT_TRUE(add(standardCall(StdE8, 2500, 10)));
  EXPECT_TRUE(pendingCalls().at(0).nextWindow);
  EXPECT_EQ(flush().size(), kWindowSize - 2000);
  ASSERT_EQ(pendingCalls().size(), 1u);
  // The write-out only clears the mark; the call stays pending and can match once its own data is
  // there.
  EXPECT_FALSE(pendingCalls()[0].nextWindow);
}

TEST_F(Filter29Test, FilteredBlocksPassExpectedSize) {
  // The limit falls inside the filtered block, which covers bytes 5 to 44, to show that it cuts
  // plain data but not a block.
  decoder.expectedSize = 10;
  const std::vector<uint8_t> data = pattern(100, 8);
  ASSERT_TRUE(add(standardCall(StdE8, 5, 40)));
  put(data);
  const std::vector<uint8_t> out = flush();
  // Five plain bytes, the whole 40-byte block, nothing of the rest, which
  // is not counted either.
  EXPECT_EQ(out.size(), 45u);
  EXPECT_EQ(produced(), 45u);
}

TEST_F(Filter29Test, GlobalDataReachesTheFilterMemory) {
  FilterCode code = standardCall(StdE8, 0, 16);
  code.registers = {{1, 0xABCD}};
  code.hasGlobal = true;
  code.global = {'a', 'b', 'c', 'd'};
  ASSERT_TRUE(add(code));
  put(pattern(16, 9));
  flush();
  // The start of the global area: register n is stored at 4 * n, the block length at 0x1C, the
  // call's count at 0x2C, and the code's own global bytes from 0x40.
  const uint8_t* global = filterMemory() + 0x3C000;
  auto word = [&](uint32_t at) {
    uint32_t value;
    std::memcpy(&value, global + at, 4);
    return value;
  };
  EXPECT_EQ(word(0x04), 0xABCDu);
  EXPECT_EQ(word(0x0C), 0x3C000u);
  EXPECT_EQ(word(0x1C), 16u);
  EXPECT_EQ(word(0x2C), 0u);
  EXPECT_EQ(std::memcmp(global + 0x40, "abcd", 4), 0);
  EXPECT_EQ(definition(0).carried.size, 0u) << "standard programs keep nothing";

  // The definition's second call: its own count and file position.
  FilterCode again;
  again.hasGlobal = true;
  again.global = {'x'};
  ASSERT_TRUE(add(again));
  put(pattern(16, 10));
  flush();
  // The first block's 16 bytes are already out, so the second call sees file position 16 and a
  // count of 1. Its length is the remembered 16.
  EXPECT_EQ(word(0x24), 16u);
  EXPECT_EQ(word(0x2C), 1u);
  EXPECT_EQ(global[0x40], 'x');
}

}  // namespace

}  // namespace vek
