#include "compress/block_header.h"

std::vector<uint8_t> encodeBlockHeader(const BlockHeaderFields& fields) {
  const uint32_t size = fields.blockSize;
  const unsigned sizeBytes = size < (1u << 8) ? 1 : size < (1u << 16) ? 2 : 3;
  uint8_t flags = static_cast<uint8_t>((fields.lastByteBits - 1) | ((sizeBytes - 1) << 3));
  if (fields.lastBlock) flags |= 0x40;
  if (fields.hasTables) flags |= 0x80;
  const uint8_t check = static_cast<uint8_t>(0x5A ^ flags ^ size ^ (size >> 8) ^ (size >> 16));
  std::vector<uint8_t> bytes{flags, check};
  for (unsigned i = 0; i < sizeBytes; i++) bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
  return bytes;
}
