#include "extract/short_name.h"

namespace vek {

// POSIX file systems have no short aliases.
bool freeShortNameCollision(const char16_t*) { return false; }

}  // namespace vek
