#include "crypt/memory_protection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vek {

namespace {

std::vector<uint8_t> pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; i++) {
    bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  return bytes;
}

size_t unchangedBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t unchanged = 0;
  for (size_t i = 0; i < a.size(); i++) {
    unchanged += a[i] == b[i] ? 1 : 0;
  }
  return unchanged;
}

TEST(ScrambleMemory, XorsEachByteWithProcessIdPositionAndAddend) {
  const std::vector<uint8_t> plain = pattern(300);
  std::vector<uint8_t> bytes = plain;
  scrambleMemory(bytes.data(), bytes.size());
  const uint32_t processId = currentProcessId();
  for (size_t i = 0; i < bytes.size(); i++) {
    const uint8_t key = static_cast<uint8_t>((processId + i + kScrambleAddend) & 0xFF);
    ASSERT_EQ(bytes[i], static_cast<uint8_t>(plain[i] ^ key)) << "byte " << i;
  }
}

TEST(ScrambleMemory, ChangesTheBytes) {
  const std::vector<uint8_t> plain = pattern(64);
  std::vector<uint8_t> bytes = plain;
  scrambleMemory(bytes.data(), bytes.size());
  // Consecutive positions use consecutive keys, so at most one byte in 256
  // keeps its value, whatever the process id.
  EXPECT_LE(unchangedBytes(bytes, plain), 1u);
}

TEST(ScrambleMemory, RoundTripsOnOddLengths) {
  for (size_t length : {1u, 3u, 7u, 15u, 17u, 31u, 33u, 255u, 257u, 513u}) {
    const std::vector<uint8_t> plain = pattern(length);
    std::vector<uint8_t> bytes = plain;
    scrambleMemory(bytes.data(), length);
    // The one position in each 256 whose key byte is 0 keeps its value; a
    // single byte may be that one, depending on the process id.
    EXPECT_LE(unchangedBytes(bytes, plain), (length + 255) / 256) << "length " << length;
    scrambleMemory(bytes.data(), length);
    EXPECT_EQ(bytes, plain) << "length " << length;
  }
}

TEST(ScrambleMemory, ZeroLengthLeavesTheBufferAlone) {
  uint8_t byte = 0x42;
  scrambleMemory(&byte, 0);
  EXPECT_EQ(byte, 0x42);
}

TEST(ProtectMemory, ProtectThenUnprotectRestoresTheBuffer) {
  // Whole 16-byte blocks, partial blocks and buffers shorter than a block.
  for (size_t length = 0; length <= 80; length++) {
    const std::vector<uint8_t> plain = pattern(length + 1);
    std::vector<uint8_t> bytes = plain;
    protectMemory(bytes.data(), length, true);
    protectMemory(bytes.data(), length, false);
    EXPECT_EQ(bytes, plain) << "length " << length;
  }
}

TEST(ProtectMemory, LeavesBytesPastTheLengthAlone) {
  std::vector<uint8_t> bytes(64, 0xEE);
  protectMemory(bytes.data(), 40, true);
  for (size_t i = 40; i < bytes.size(); i++) {
    EXPECT_EQ(bytes[i], 0xEE) << "byte " << i;
  }
  protectMemory(bytes.data(), 40, false);
  EXPECT_EQ(bytes, std::vector<uint8_t>(64, 0xEE));
}

TEST(ProtectMemory, KeyInPlaceCycleKeepsTheKey) {
  // The key cache's use: a 32-byte key kept protected, unprotected in place,
  // copied out and protected again, several times over.
  const std::vector<uint8_t> key = pattern(32);
  std::vector<uint8_t> stored = key;
  protectMemory(stored.data(), stored.size(), true);
  for (int round = 0; round < 3; round++) {
    protectMemory(stored.data(), stored.size(), false);
    std::vector<uint8_t> copy = stored;
    protectMemory(stored.data(), stored.size(), true);
    EXPECT_EQ(copy, key) << "round " << round;
  }
}

}  // namespace

}  // namespace vek
