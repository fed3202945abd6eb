#pragma once
#include <cstdint>

namespace vek {

// Kinds of a filter record in the 5.0 stream (a 3-bit field). Delta records
// carry a channel count; kinds 4 to 7 have no transform.
enum FilterKind : uint8_t {
  KindDelta = 0,
  KindE8 = 1,
  KindE8E9 = 2,
  KindArm = 3,
};

}  // namespace vek
