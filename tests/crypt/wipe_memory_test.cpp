/*
 * Checks that wipeMemory zeroes exactly the bytes it is given and accepts a length of zero.
 */
#include "crypt/wipe_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vek {

namespace {

TEST(WipeMemory, ZeroesEveryByte) {
  uint8_t buffer[37];
  for (size_t i = 0; i < sizeof(buffer); i++) {
    // Runs from 0xA0 to 0xC4, so no byte is zero before the wipe.
    buffer[i] = static_cast<uint8_t>(0xA0 + i);
  }
  wipeMemory(buffer, sizeof(buffer));
  for (size_t i = 0; i < sizeof(buffer); i++) {
    EXPECT_EQ(buffer[i], 0) << "byte " << i;
  }
}

TEST(WipeMemory, TouchesOnlyTheGivenRange) {
  uint8_t buffer[16];
  for (size_t i = 0; i < sizeof(buffer); i++) {
    buffer[i] = 0x55;
  }
  // Covers bytes 3 to 9, with 0x55 left on both sides.
  wipeMemory(buffer + 3, 7);
  for (size_t i = 0; i < sizeof(buffer); i++) {
    EXPECT_EQ(buffer[i], (i >= 3 && i < 10) ? 0 : 0x55) << "byte " << i;
  }
}

TEST(WipeMemory, ZeroLengthIsAllowed) {
  uint8_t byte = 0x77;
  wipeMemory(&byte, 0);
  EXPECT_EQ(byte, 0x77);
  wipeMemory(nullptr, 0);
}

}  // namespace

}  // namespace vek
