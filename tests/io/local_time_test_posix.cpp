// Local times follow the C library's time zone (TZ), including its
// daylight-saving rules for the date in question.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "io/local_time.h"

namespace vek {

namespace {

class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    const char* old = getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (hadOld_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

uint64_t ticksOfUnix(int64_t seconds) {
  TimeStamp time;
  time.setUnix(seconds);
  return time.value();
}

struct ZoneCase {
  const char* zone;
  LocalTimeParts local;
  int64_t unixSeconds;  // the same moment in UTC
};

TEST(LocalTimeZones, PartsAndTheirUtcMoment) {
  const ZoneCase cases[] = {
      // 2021-06-15 10:20:30 local.
      {"UTC", {2021, 6, 15, 10, 20, 30, 0}, 1623752430},
      {"Asia/Shanghai", {2021, 6, 15, 10, 20, 30, 0}, 1623752430 - 8 * 3600},
      // Summer (UTC-4) and winter (UTC-5) in the same zone.
      {"America/New_York", {2021, 6, 15, 10, 20, 30, 0}, 1623752430 + 4 * 3600},
      {"America/New_York", {2021, 1, 15, 10, 20, 30, 0}, 1610706030 + 5 * 3600},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " month " + std::to_string(c.local.month));
    ZoneScope zone(c.zone);
    LocalTimeParts parts = c.local;
    parts.remainder = 9876543;
    const TimeStamp time = fromLocalParts(parts);
    EXPECT_EQ(time.value(), ticksOfUnix(c.unixSeconds) + 9876543);
    const LocalTimeParts back = toLocalParts(time);
    EXPECT_EQ(back.year, c.local.year);
    EXPECT_EQ(back.month, c.local.month);
    EXPECT_EQ(back.day, c.local.day);
    EXPECT_EQ(back.hour, c.local.hour);
    EXPECT_EQ(back.minute, c.local.minute);
    EXPECT_EQ(back.second, c.local.second);
    EXPECT_EQ(back.remainder, 9876543u);
  }
}

}  // namespace

}  // namespace vek
