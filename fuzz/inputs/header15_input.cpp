// Frames the input's headers into an archive of the older block format, every
// header with a valid checksum (see header_frames.h), then walks it as the
// archive fuzzer does and tests its entries as an extraction run would: the
// header reader of the older blocks meets every field value instead of
// stopping at a checksum.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive_walk.h"
#include "fuzz_inputs.h"
#include "header_frames.h"

using namespace vek;

void vek::fuzzHeader15Input(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> archive = frameBlocks15(data, size);
  walkArchiveInput(archive.data(), archive.size(), nullptr);
  testArchiveEntries(archive.data(), archive.size(), nullptr);
}
