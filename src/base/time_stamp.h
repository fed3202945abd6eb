#pragma once
#include <cstdint>

namespace vek {

// 100-nanosecond intervals since 1601-01-01 00:00 UTC (a Windows file time);
// 0 means the time is absent.
class TimeStamp {
 public:
  static constexpr uint64_t kUnixEpochSeconds = 11644473600ULL;
  static constexpr uint64_t kTicksPerSecond = 10000000ULL;

  bool isSet() const { return value_ != 0; }
  uint64_t value() const { return value_; }
  void setWindows(uint64_t fileTime) { value_ = fileTime; }
  void setUnix(int64_t seconds) {
    value_ = (static_cast<uint64_t>(seconds) + kUnixEpochSeconds) * kTicksPerSecond;
  }
  void clear() { value_ = 0; }

 private:
  uint64_t value_ = 0;
};

}  // namespace vek
