/*
 * Doubles the smallest dictionary until it fits: 300 KiB gives 512 KiB under a 4 MiB limit.
 */
#include "dictionary_choice.h"

#include "format/compression_info.h"

namespace vek::pack {

uint64_t dictionaryFor(uint64_t size, uint64_t limit) {
  uint64_t dictionary = kSmallestDictionary;
  while (dictionary < size && dictionary < limit) dictionary <<= 1;
  return dictionary;
}

}  // namespace vek::pack
