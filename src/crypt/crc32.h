#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// CRC-32 with the reflected polynomial 0xEDB88320 (the checksum of Ethernet,
// PNG and gzip), continued from `crc`. The register is neither inverted on
// entry nor on exit: callers start from 0xFFFFFFFF and complement the final
// value. Any thread may call it; the tables are built before main.
uint32_t crc32Update(uint32_t crc, const void* data, size_t length);

// The two ways crc32Update may take, exposed so that they can be checked
// against each other. Both give exactly crc32Update's result.
//
// Slicing by 8 over the start-up tables: runs everywhere, and is the
// reference for the other path.
uint32_t crc32UpdateSlicing(uint32_t crc, const void* data, size_t length);
// Folding with carry-less multiplication. Call only when
// crc32FoldingAvailable() is true.
uint32_t crc32UpdateFolding(uint32_t crc, const void* data, size_t length);
// Whether this processor has the instructions the folding path needs
// (found once, at start-up).
bool crc32FoldingAvailable();

}  // namespace vek
