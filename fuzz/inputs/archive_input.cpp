// Treats the input as an archive file: opens it, reads its comment, walks
// every header and unpacks the data of every service header into memory.
#include <cstddef>
#include <cstdint>

#include "archive_walk.h"
#include "fuzz_inputs.h"

using namespace vek;

void vek::fuzzArchiveInput(const uint8_t* data, size_t size) {
  walkArchiveInput(data, size, nullptr);
}
