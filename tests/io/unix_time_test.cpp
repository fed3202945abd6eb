/*
 * Checks the conversion of Unix seconds and nanoseconds to 100 ns ticks since 1601 and back, both
 * from one table. A case that yields no time ends after the forward half, as there is nothing to
 * convert back.
 */
#include "io/unix_time.h"

#include <gtest/gtest.h>

namespace vek {

namespace {

struct UnixTimeCase {
  int64_t seconds;
  uint32_t nanoseconds;
  uint64_t ticks;  // 0: absent
};

class UnixTimeTest : public testing::TestWithParam<UnixTimeCase> {};

TEST_P(UnixTimeTest, ConvertsBothWays) {
  const UnixTimeCase& c = GetParam();
  const TimeStamp time = timeFromUnix(c.seconds, c.nanoseconds);
  EXPECT_EQ(time.value(), c.ticks);
  if (!time.isSet()) return;
  int64_t seconds = 0;
  uint32_t nanoseconds = 0;
  unixFromTime(time, &seconds, &nanoseconds);
  EXPECT_EQ(seconds, c.seconds);
  // Only whole 100 ns come back.
  EXPECT_EQ(nanoseconds, c.nanoseconds / 100 * 100);
}

// Nanoseconds count forward even from a negative second: -1 s with 500000000 ns is
// 116444736000000000 - 10000000 + 5000000 = 116444735995000000 ticks.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnixTimeTest,
    testing::Values(UnixTimeCase{0, 0, 116444736000000000ULL},
                    UnixTimeCase{1700000000, 123456789, 133444736001234567ULL},
                    UnixTimeCase{1700000000, 999999999, 133444736009999999ULL},
                    UnixTimeCase{-1, 500000000, 116444735995000000ULL},
                    UnixTimeCase{-11644473599, 0, 10000000ULL},          // 1601 + 1 s
                    UnixTimeCase{-11644473601, 0, 0},                    // before 1601
                    UnixTimeCase{1844674407370LL - 11644473600LL, 0, 0},  // past the range
                    UnixTimeCase{INT64_MIN, 0, 0}));

}  // namespace

}  // namespace vek
