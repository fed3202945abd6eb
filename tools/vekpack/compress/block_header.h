#pragma once
#include <cstdint>
#include <vector>

namespace vek::pack {

// The header in front of every code block: flags, a check byte and the
// block's byte count in as few bytes as it needs (1 to 3).
struct BlockHeaderFields {
  uint32_t blockSize;     // bytes after the header, up to the one with the last bit; below 2^24
  unsigned lastByteBits;  // valid bits in the block's last byte, 1 to 8
  bool lastBlock;
  bool hasTables;
};

inline constexpr uint32_t kMaxBlockBytes = (1u << 24) - 1;

std::vector<uint8_t> encodeBlockHeader(const BlockHeaderFields& fields);

}  // namespace vek::pack
