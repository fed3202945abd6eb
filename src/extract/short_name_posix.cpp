#include "extract/short_name.h"

// POSIX file systems have no short aliases.
bool freeShortNameCollision(const char16_t*) { return false; }
