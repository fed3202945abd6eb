#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Another CRC-32 implementation to measure ours against on the same bytes:
// zlib's crc32 where the benchmark links zlib (Linux), none elsewhere.
struct Crc32Peer {
  const char* name;
  // The finished (complemented) CRC-32 of the bytes.
  uint32_t (*checksum)(const uint8_t* data, size_t length);
};

// Null when this platform has no peer.
const Crc32Peer* crc32Peer();

}  // namespace vek
