/*
 * Turns the checksum and sizes a parsed header states into what EntryUnpacker needs: a hash value
 * to compare with and a window size to decode with.
 */
#include "archive/entry_data.h"

#include <cstring>

namespace vek {

HashValue expectedHash(const EntryRecord& entry) {
  HashValue value;
  resetHashValue(value, static_cast<HashType>(entry.hashType));
  value.crc32 = static_cast<uint32_t>(entry.hashValue[0]) | static_cast<uint32_t>(entry.hashValue[1]) << 8 |
                static_cast<uint32_t>(entry.hashValue[2]) << 16 |
                static_cast<uint32_t>(entry.hashValue[3]) << 24;
  std::memcpy(value.digest, entry.hashValue, sizeof value.digest);
  return value;
}

uint32_t entryWindowSize(const EntryRecord& entry) {
  if (entry.solidEntry || entry.sizeNotStored || entry.dictionarySize == 0) return entry.dictionarySize;
  // The smallest power of two that holds the data is used when it is below the dictionary: 5000
  // bytes give 8192.
  uint64_t fits = 1;
  while (fits < static_cast<uint64_t>(entry.unpackedSize)) fits <<= 1;
  return fits < entry.dictionarySize ? static_cast<uint32_t>(fits) : entry.dictionarySize;
}

}  // namespace vek
