/*
 * Checks that TimeStamp holds Windows ticks, whether it is set from Unix seconds or from a Windows
 * value, and that a value of zero counts as not set.
 */
#include "base/time_stamp.h"

#include <gtest/gtest.h>

namespace vek {

namespace {

// A second is 10,000,000 ticks, added to the 116444736000000000 ticks that lie between 1601 and
// 1970. For 1700000000 seconds that is 17000000000000000 more, giving 133444736000000000. Negative
// seconds count back from 1970, and the earliest case stops one second after 1601 because tick 0
// would read as absent.
struct UnixCase {
  int64_t seconds;
  uint64_t ticks;
};

class TimeStampUnixTest : public testing::TestWithParam<UnixCase> {};

TEST_P(TimeStampUnixTest, ConvertsUnixSeconds) {
  TimeStamp stamp;
  stamp.setUnix(GetParam().seconds);
  EXPECT_EQ(stamp.value(), GetParam().ticks);
  EXPECT_TRUE(stamp.isSet());
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeStampUnixTest,
                         testing::Values(UnixCase{0, 116444736000000000ULL},
                                         UnixCase{1, 116444736010000000ULL},
                                         UnixCase{-1, 116444735990000000ULL},
                                         UnixCase{1700000000, 133444736000000000ULL},
                                         UnixCase{-11644473599, 10000000ULL}));  // 1601 + 1 s

TEST(TimeStampTest, AbsentIsZero) {
  TimeStamp stamp;
  EXPECT_FALSE(stamp.isSet());
  EXPECT_EQ(stamp.value(), 0u);

  stamp.setWindows(0x01D9000000000000ULL);
  EXPECT_TRUE(stamp.isSet());
  EXPECT_EQ(stamp.value(), 0x01D9000000000000ULL);

  stamp.clear();
  EXPECT_FALSE(stamp.isSet());
  EXPECT_EQ(stamp.value(), 0u);

  stamp.setWindows(0);  // a Windows time of 0 is "absent" too
  EXPECT_FALSE(stamp.isSet());
}

}  // namespace

}  // namespace vek
