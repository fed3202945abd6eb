/*
 * Checks that the default thread count and the count derived from a processor mask both stay
 * within 1 to 32, the limits the pool works with. The mask cases feed one parameterized test,
 * which compares a single conversion per case.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "base/thread_pool.h"

namespace vek {

namespace {

TEST(ThreadCountTest, DefaultIsWithinThePoolsRange) {
  const uint32_t threads = defaultThreadCount();
  EXPECT_GE(threads, 1u);
  EXPECT_LE(threads, 32u);
}

// For example, 0xA5 is binary 10100101, so four set bits give 4 threads.
struct MaskCase {
  uint64_t mask;
  uint32_t threads;
};

class ThreadCountFromMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(ThreadCountFromMaskTest, CountsAllowedProcessors) {
  EXPECT_EQ(threadCountFromMask(GetParam().mask), GetParam().threads);
}

INSTANTIATE_TEST_SUITE_P(Masks, ThreadCountFromMaskTest,
                         testing::Values(MaskCase{0, 1},                      // unreadable or empty
                                         MaskCase{0x1, 1},
                                         MaskCase{0xF, 4},
                                         MaskCase{0xA5, 4},                   // gaps do not matter
                                         MaskCase{0xFFFFFFFF, 32},
                                         MaskCase{0xFFFFFFFFFFFFFFFF, 32}));  // 64 processors

}  // namespace

}  // namespace vek
