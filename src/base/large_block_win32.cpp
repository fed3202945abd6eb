#include "base/large_block.h"

#include <cstdlib>

namespace vek {

// Large pages need a privilege that a self-extractor does not hold.
void* allocateLargeBlock(size_t bytes) { return std::calloc(bytes, 1); }

void freeLargeBlock(void* block) { std::free(block); }

}  // namespace vek
