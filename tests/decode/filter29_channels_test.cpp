#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "decode/filter29.h"

namespace vek {

namespace {

// The stream sets a transform's channel count (R0) freely. Channels past
// the block's length hold no byte, so any count from the length up gives
// the same output, and a count near 2^31 must cost no more than the length.
std::vector<uint8_t> transformed(FilterKind29 kind, uint32_t channels, uint32_t length) {
  std::vector<uint8_t> memory(kFilterMemoryAllocation);
  for (uint32_t i = 0; i < length; i++) memory[i] = static_cast<uint8_t>(i * 7 + 3);
  const uint32_t registers[7] = {channels, 0, 0, kFilterGlobal, length, 0, 0};
  runStandardFilter29(kind, memory.data(), registers);
  return {memory.begin() + length, memory.begin() + 2 * length};
}

TEST(Filter29ChannelsTest, CountsBeyondTheBlockActAsOneChannelPerByte) {
  constexpr uint32_t kLength = 300;
  for (FilterKind29 kind : {StdDelta, StdAudio}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::vector<uint8_t> perByte = transformed(kind, kLength, kLength);
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t channels : {kLength + 1, 0x10000u, 0x7FFFFFFFu}) {
      EXPECT_EQ(transformed(kind, channels, kLength), perByte) << channels;
    }
    // Billions of empty channels took seconds per call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  }
}

}  // namespace

}  // namespace vek
