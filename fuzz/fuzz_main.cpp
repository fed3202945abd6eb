// The libFuzzer side of every target: VEK_FUZZ_TARGET (the binary's name,
// set by the build) picks its entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_inputs.h"
#include "fuzz_support.h"

using namespace vek;

namespace {

const FuzzEntry* entry = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installSilentInterface();
  entry = findFuzzEntry(VEK_FUZZ_TARGET);
  if (entry == nullptr) {
    std::fprintf(stderr, "no fuzz entry named %s\n", VEK_FUZZ_TARGET);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  entry->run(data, size);
  return 0;
}
