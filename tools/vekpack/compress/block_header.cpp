/*
 * Packs the fields of a block into flags, a check byte and the size, low byte first: 300 bytes are
 * stored as 0x2C 0x01.
 */
#include "compress/block_header.h"

#include "format/block_check50.h"

namespace vek::pack {

std::vector<uint8_t> encodeBlockHeader(const BlockHeaderFields& fields) {
  const uint32_t size = fields.blockSize;
  const unsigned sizeBytes = size < (1u << 8) ? 1 : size < (1u << 16) ? 2 : 3;
  uint8_t flags = static_cast<uint8_t>((fields.lastByteBits - 1) | ((sizeBytes - 1) << 3));
  if (fields.lastBlock) flags |= kBlockLast;
  if (fields.hasTables) flags |= kBlockHasTables;
  // The check byte covers the flags, so they must be complete here.
  std::vector<uint8_t> bytes{flags, blockCheckByte(flags, size)};
  for (unsigned i = 0; i < sizeBytes; i++) bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
  return bytes;
}

}  // namespace vek::pack
