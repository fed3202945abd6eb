/*
 * Checks the variable-length integers: seven value bits per byte, with the top bit set while more
 * bytes follow. Encoder, length function and decoder are held against fixed bytes and against each
 * other at the edges of each length. The decoder returns the number of bytes it took, or 0 with a
 * value of 0 when the number does not end within the given size.
 */
#include "format/varint.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {

namespace {

std::vector<uint8_t> encoded(uint64_t value) {
  uint8_t bytes[kMaxVarintBytes];
  return std::vector<uint8_t>(bytes, bytes + encodeVarint(value, bytes));
}

TEST(Varint, SevenBitsPerByteLowGroupFirst) {
  const struct {
    uint64_t value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      {(1u << 21) - 1, {0xFF, 0xFF, 0x7F}},
      {1u << 21, {0x80, 0x80, 0x80, 0x01}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {UINT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded(c.value), c.bytes) << c.value;
    EXPECT_EQ(varintLength(c.value), c.bytes.size()) << c.value;
  }
}

// The first and the last value of every length: each decodes back from
// exactly its own bytes, and is cut when one byte is missing.
TEST(Varint, EveryLengthComesBackAndIsCutWithoutItsLastByte) {
  for (size_t length = 1; length <= kMaxVarintBytes; length++) {
    const uint64_t first = length == 1 ? 0 : uint64_t{1} << (7 * (length - 1));
    // Ten bytes offer 70 bits, and shifting a 64-bit one by 70 is undefined, so the longest case
    // takes the maximum directly.
    const uint64_t last = length == kMaxVarintBytes ? UINT64_MAX : (uint64_t{1} << (7 * length)) - 1;
    for (uint64_t value : {first, last}) {
      SCOPED_TRACE(value);
      std::vector<uint8_t> bytes = encoded(value);
      ASSERT_EQ(bytes.size(), length);
      EXPECT_EQ(varintLength(value), length);
      bytes.push_back(0x55);  // a following field is left alone
      uint64_t decoded = 1;
      EXPECT_EQ(decodeVarint(bytes.data(), bytes.size(), decoded), length);
      EXPECT_EQ(decoded, value);
      // Starting from 1 shows that the decoder itself writes the 0 on failure.
      decoded = 1;
      EXPECT_EQ(decodeVarint(bytes.data(), length - 1, decoded), 0u);
      EXPECT_EQ(decoded, 0u);
    }
  }
}

TEST(Varint, DecodingIsBoundedAndIgnoresGroupsBeyondBit63) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t size;  // bytes the decoder may look at
    size_t taken;
    uint64_t value;
  } cases[] = {
      {"nothing to read", {}, 0, 0, 0},
      {"continued past the end", {0x80, 0x80}, 2, 0, 0},
      {"end within the bound only", {0x81, 0x01}, 1, 0, 0},
      {"padded with zero groups", {0x85, 0x80, 0x00}, 3, 3, 5},
      {"tenth byte beyond bit 63", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 10, 10,
       UINT64_MAX},
      {"eleven bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 11, 11, 0},
  };
  for (const auto& c : cases) {
    uint64_t value = 1;
    EXPECT_EQ(decodeVarint(c.bytes.data(), c.size, value), c.taken) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
  }
}

}  // namespace

}  // namespace vek
