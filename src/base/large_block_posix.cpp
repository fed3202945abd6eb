#include "base/large_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace vek {

namespace {

// The size of a transparent huge page on the machines this runs on.
constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void* allocateLargeBlock(size_t bytes) {
  if (bytes < kHugePage) return std::calloc(bytes, 1);
  void* block = nullptr;
  if (posix_memalign(&block, kHugePage, bytes) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  // Only whole huge pages inside the block; a refusal leaves small pages.
  madvise(block, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
#endif
  std::memset(block, 0, bytes);
  return block;
}

void freeLargeBlock(void* block) { std::free(block); }

}  // namespace vek
