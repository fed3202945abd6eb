/*
 * Picks the packing time, from the environment or from the clock, and converts Unix seconds to
 * Windows ticks.
 */
#include "packing_time.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "pack_error.h"

namespace vek::pack {

namespace {

// Seconds from 1601, where Windows times begin, to 1970; a tick is 100 nanoseconds.
constexpr uint64_t kUnixEpochSeconds = 11644473600;
constexpr uint64_t kTicksPerSecond = 10000000;
// Windows times end in the year 30828; later seconds do not fit.
constexpr uint64_t kLastUnixSecond = UINT64_MAX / kTicksPerSecond - kUnixEpochSeconds;

// Does not check for overflow: `seconds` must not exceed kLastUnixSecond.
uint64_t fromUnix(uint64_t seconds) { return (seconds + kUnixEpochSeconds) * kTicksPerSecond; }

}  // namespace

uint64_t packingTime() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  // An empty variable counts as unset.
  if (epoch != nullptr && *epoch != '\0') {
    const std::string text = epoch;
    // strtoull would accept a sign or leading spaces, so only digits are let through; the length
    // limit keeps the number within 64 bits.
    if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12 ||
        std::strtoull(epoch, nullptr, 10) > kLastUnixSecond) {
      throw PackError("SOURCE_DATE_EPOCH must be a number of seconds, not '" + text + "'");
    }
    return fromUnix(std::strtoull(epoch, nullptr, 10));
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return fromUnix(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

}  // namespace vek::pack
