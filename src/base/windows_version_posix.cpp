/*
 * Answers with a constant; nothing is asked of the system.
 */
#include "base/windows_version.h"

namespace vek {

uint32_t windowsVersion() { return 0x0601; }

}  // namespace vek
