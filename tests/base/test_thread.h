#pragma once
#include <cstdint>

namespace vek {

// The system's id of the calling thread; ids of live threads differ.
uint64_t currentThreadId();
// Lets other threads run, so that busy waits in tests do not starve them.
void yieldThread();

}  // namespace vek
