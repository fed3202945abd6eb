/*
 * Picks the folding or the slicing CRC-32 path on each call.
 */
#include "crypt/crc32.h"

namespace vek {

uint32_t crc32Update(uint32_t crc, const void* data, size_t length) {
  if (crc32FoldingAvailable()) return crc32UpdateFolding(crc, data, length);
  return crc32UpdateSlicing(crc, data, length);
}

}  // namespace vek
