#include <time.h>

#include "local_time.h"

namespace vek::pack {

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

}  // namespace

bool toLocalParts(uint64_t time, LocalTimeParts& parts) {
  const time_t seconds = static_cast<time_t>(static_cast<int64_t>(time / kTicksPerSecond) - kSecondsFrom1601To1970);
  tzset();
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return false;
  parts.year = local.tm_year + 1900;
  parts.month = local.tm_mon + 1;
  parts.day = local.tm_mday;
  parts.hour = local.tm_hour;
  parts.minute = local.tm_min;
  // A leap second shown as :60 is not a time the block format can hold.
  parts.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  parts.remainder = static_cast<uint32_t>(time % kTicksPerSecond);
  return true;
}

}  // namespace vek::pack
