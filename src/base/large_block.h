#pragma once
#include <cstddef>

namespace vek {

// Platform seam: a zeroed block for a large working set that is read at
// random, such as a context model's memory. Where the system can back it
// with large pages it asks for them, which saves most of the address
// translation misses of such reads. Null when no memory can be had; freed
// with freeLargeBlock.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block);

}  // namespace vek
