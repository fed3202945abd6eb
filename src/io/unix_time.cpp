/*
 * Moves seconds between the 1970 and 1601 epochs and scales them to 100 ns ticks, and back.
 */
#include "io/unix_time.h"

namespace vek {

namespace {

constexpr int64_t kEpoch = static_cast<int64_t>(TimeStamp::kUnixEpochSeconds);
constexpr uint64_t kTicks = TimeStamp::kTicksPerSecond;
constexpr uint32_t kNanosecondsPerTick = 100;

}  // namespace

TimeStamp timeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  TimeStamp time;
  if (seconds < -kEpoch) return time;
  const uint64_t sinceEpoch = static_cast<uint64_t>(seconds + kEpoch);
  // One second of ticks is held back, so that adding a nanosecond part below one second cannot
  // wrap past UINT64_MAX.
  if (sinceEpoch > (UINT64_MAX - kTicks) / kTicks) return time;
  time.setWindows(sinceEpoch * kTicks + nanoseconds / kNanosecondsPerTick);
  return time;
}

void unixFromTime(TimeStamp time, int64_t* seconds, uint32_t* nanoseconds) {
  *seconds = static_cast<int64_t>(time.value() / kTicks) - kEpoch;
  *nanoseconds = static_cast<uint32_t>(time.value() % kTicks) * kNanosecondsPerTick;
}

}  // namespace vek
