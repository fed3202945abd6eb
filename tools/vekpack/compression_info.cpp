/*
 * Packs method, dictionary size and solid flag into one header value, and picks a dictionary size
 * by doubling.
 */
#include "compression_info.h"

uint32_t compressionInfo(uint32_t method, uint64_t dictionary, bool solid) {
  uint32_t exponent = 0;
  while ((kSmallestDictionary << exponent) < dictionary) exponent++;
  // Solid, method 3 and 1 MiB (exponent 3): 0x40 | 0x180 | 0xC00 = 0xDC0.
  return (solid ? 0x40u : 0u) | method << 7 | exponent << 10;
}

uint64_t dictionaryFor(uint64_t size, uint64_t limit) {
  uint64_t dictionary = kSmallestDictionary;
  while (dictionary < size && dictionary < limit) dictionary <<= 1;
  return dictionary;
}
