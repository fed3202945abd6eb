#pragma once
#include <cstddef>

namespace vek {

// Overwrites every byte of `buffer` with zero in a way that the compiler
// cannot drop as a dead store, for secrets that are about to be released.
// A null buffer is allowed when `length` is 0.
void wipeMemory(void* buffer, size_t length);

}  // namespace vek
