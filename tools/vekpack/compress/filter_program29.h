#pragma once
#include <cstdint>
#include <vector>

#include "format/filter_program29.h"

namespace vek::pack {

// The program bytes that name a standard method-2.9 filter: as long as the
// table says, with the table's CRC32, and a first byte that is the XOR of
// all others. The decoder recognises nothing else about a program, so any
// such string serves; the result is the same on every call.
std::vector<uint8_t> standardFilterProgram29(FilterKind29 kind);

// Bytes of `length` (at least 7) whose CRC32 is `crc`, made from zeros,
// `marker` at byte 1 and up to eight solved bytes at the end. With `withCheckByte` the first byte is the XOR of the
// others; without it, it stays 0 (a program the decoder must refuse unless
// the others happen to XOR to 0).
std::vector<uint8_t> bytesWithCrc29(uint32_t length, uint32_t crc, uint8_t marker, bool withCheckByte);

}  // namespace vek::pack
