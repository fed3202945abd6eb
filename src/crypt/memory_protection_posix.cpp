#include <unistd.h>

#include "crypt/memory_protection.h"

namespace vek {

uint32_t currentProcessId() { return static_cast<uint32_t>(getpid()); }

// POSIX has no counterpart of CryptProtectMemory: always the scrambler, over
// the whole length, the same way in both directions.
void protectMemory(void* buffer, size_t length, bool /*protect*/) {
  scrambleMemory(buffer, length);
}

}  // namespace vek
