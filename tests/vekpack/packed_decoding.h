#pragma once
#include <cstdint>
#include <string>

#include "decode/decoder.h"

namespace vek {

// The module's decoder run over packed bytes in memory: for entries whose
// data the archive checker has decrypted. One decoder carries a solid
// stream from entry to entry. `compression` is the header's compression
// information.
std::string decodePacked(Decoder& decoder, const std::string& packed, uint64_t compression, uint64_t unpackedSize);

}  // namespace vek
