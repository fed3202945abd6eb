#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

// The header fuzz targets take headers without their checksums and sizes,
// which a mutation would break on nearly every change, and frame them into
// an archive whose every header checks. An input is a run of records:
//
//   format 5.0: body length (2 bytes), data length (2 bytes), the body
//               (type, flags and all that follows the size field), the
//               data area;
//   format 1.5: type (1), flags (2), length of the rest (2), data length
//               (2), the rest of the block, the data that follows it.
//
// Lengths are little-endian and cut to what the input still holds. The
// archive starts with the format's signature.
std::vector<uint8_t> frameHeaders50(const uint8_t* data, size_t size);
std::vector<uint8_t> frameBlocks15(const uint8_t* data, size_t size);

}  // namespace vek
