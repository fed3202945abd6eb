/*
 * Works out a whole percentage, rounded down; shifting large counts by 8 bits keeps `position *
 * 100` within 64 bits.
 */
#include "ui/progress_percent.h"

namespace vek {

namespace {
constexpr uint64_t kScaleAbove = 1000000;
}  // namespace

uint32_t progressPercent(uint64_t position, uint64_t total) {
  if (position > kScaleAbove) {
    position >>= 8;
    total >>= 8;
  }
  if (total == 0) return 0;
  if (total < position) return 100;
  return static_cast<uint32_t>(position * 100 / total);
}

}  // namespace vek
