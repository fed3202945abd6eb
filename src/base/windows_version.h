#pragma once
#include <cstdint>

namespace vek {

// major * 256 + minor of the running Windows, read once (0x0600 is Vista).
// Builds for other systems report 0x0601, so code that picks the modern
// Windows path keeps doing so.
uint32_t windowsVersion();

}  // namespace vek
