#include "base/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace vek {

namespace {

// The size of a transparent huge page on the machines this runs on.
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

}  // namespace

void* allocateLargeBlock(size_t bytes) {
  // calloc leaves fresh pages untouched, so a model never filled costs no
  // memory.
  void* block = std::calloc(bytes, 1);
#ifdef MADV_HUGEPAGE
  if (block != nullptr) {
    // Only the whole huge pages inside the block; a refusal leaves small
    // pages, which work as well, only slower.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    if (start < end) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
#endif
  return block;
}

void freeLargeBlock(void* block) { std::free(block); }

}  // namespace vek
