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
// The same for the older method's packed data, which its header describes
// by a dictionary size and a solid flag.
std::string decodePacked29(Decoder& decoder, const std::string& packed, uint32_t dictionary, bool solid,
                           uint64_t unpackedSize);

}  // namespace vek
