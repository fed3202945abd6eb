#pragma once
#include <cstdint>

namespace vek {

// Percentage of `position` in `total` for the progress displays: large
// counts are scaled down first (by 256 above a million), a total of 0 gives
// 0 and a position beyond the total 100.
uint32_t progressPercent(uint64_t position, uint64_t total);

}  // namespace vek
