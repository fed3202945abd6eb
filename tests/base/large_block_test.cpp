#include "base/large_block.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vek {
namespace {

// The model memory relies on a fresh block reading as zeros, below and
// above the size where large pages start, and at a size that is no
// multiple of one.
TEST(LargeBlock, IsZeroedAndWritableToItsLastByte) {
  for (size_t bytes : {size_t{1}, size_t{4096}, (size_t{2} << 20) - 1, (size_t{5} << 20) + 12}) {
    SCOPED_TRACE(bytes);
    auto* block = static_cast<uint8_t*>(allocateLargeBlock(bytes));
    ASSERT_NE(block, nullptr);
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; i++) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_EQ(block[bytes - 1], 2);
    freeLargeBlock(block);
  }
}

}  // namespace
}  // namespace vek
