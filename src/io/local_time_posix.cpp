#include <time.h>

#include "io/local_time.h"

namespace vek {

namespace {

constexpr int64_t kEpochSeconds = static_cast<int64_t>(TimeStamp::kUnixEpochSeconds);
constexpr uint64_t kTicks = TimeStamp::kTicksPerSecond;

}  // namespace

// The C library's local time zone (TZ) stands for the system's.
TimeStamp fromLocalParts(const LocalTimeParts& parts) {
  if (!isValidDate(parts)) return TimeStamp();
  tm local = {};
  local.tm_year = parts.year - 1900;
  local.tm_mon = parts.month - 1;
  local.tm_mday = parts.day;
  local.tm_hour = parts.hour;
  local.tm_min = parts.minute;
  local.tm_sec = parts.second;
  local.tm_isdst = -1;
  const time_t seconds = mktime(&local);
  if (seconds == static_cast<time_t>(-1)) return TimeStamp();
  const int64_t unixSeconds = static_cast<int64_t>(seconds);
  if (unixSeconds + kEpochSeconds < 0) return TimeStamp();
  TimeStamp time;
  time.setWindows(static_cast<uint64_t>(unixSeconds + kEpochSeconds) * kTicks + parts.remainder);
  return time;
}

LocalTimeParts toLocalParts(TimeStamp time) {
  LocalTimeParts parts;
  const uint64_t value = time.value();
  const time_t seconds = static_cast<time_t>(static_cast<int64_t>(value / kTicks) - kEpochSeconds);
  tm local = {};
  if (localtime_r(&seconds, &local) == nullptr) return parts;
  parts.year = static_cast<uint16_t>(local.tm_year + 1900);
  parts.month = static_cast<uint16_t>(local.tm_mon + 1);
  parts.day = static_cast<uint16_t>(local.tm_mday);
  parts.hour = static_cast<uint16_t>(local.tm_hour);
  parts.minute = static_cast<uint16_t>(local.tm_min);
  parts.second = static_cast<uint16_t>(local.tm_sec);
  parts.remainder = static_cast<uint32_t>(value % kTicks);
  return parts;
}

}  // namespace vek
