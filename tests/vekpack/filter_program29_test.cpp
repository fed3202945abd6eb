/*
 * Checks the generated bytes of the standard filter programs against their table entries and
 * against the decoder, which must recognise each program as the kind it was made for. The second
 * test covers the helper that builds bytes of a given length and CRC.
 */
#include <gtest/gtest.h>

#include "compress/filter_program29.h"
#include "crypt/crc32.h"
#include "decode/filter29.h"

namespace vek::pack {

namespace {

TEST(FilterProgram29Test, EachKindHasItsLengthCrcAndCheckByte) {
  for (const StandardProgram29& entry : kStandardPrograms29) {
    const std::vector<uint8_t> program = standardFilterProgram29(entry.kind);
    ASSERT_EQ(program.size(), entry.length) << int{entry.kind};
    // The CRC's start value and final inversion are applied here, because crc32Update only carries
    // the running state.
    EXPECT_EQ(~crc32Update(0xFFFFFFFF, program.data(), program.size()), entry.crc) << int{entry.kind};
    uint8_t check = 0;
    // Starts at 1 because byte 0 holds the XOR of all the others.
    for (size_t i = 1; i < program.size(); i++) check ^= program[i];
    EXPECT_EQ(program[0], check) << int{entry.kind};
    EXPECT_EQ(prepareFilterProgram29(program.data(), entry.length), entry.kind);
    EXPECT_EQ(standardFilterProgram29(entry.kind), program) << "the same on every call";
  }
}

TEST(FilterProgram29Test, AnyCrcCanBeReached) {
  for (uint32_t crc : {0u, 0xFFFFFFFFu, 0x80000001u, 0x12345678u}) {
    for (uint32_t length : {7u, 8u, 29u, 300u}) {
      SCOPED_TRACE(length);
      const std::vector<uint8_t> bytes = bytesWithCrc29(length, crc, 9, true);
      ASSERT_EQ(bytes.size(), length);
      EXPECT_EQ(~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size()), crc) << length;
      EXPECT_EQ(bytes[1], 9);
    }
  }
}

}  // namespace

}  // namespace vek::pack
