/*
 * Translates between two sets of checksum types, for kinds and for computed values.
 */
#include "content_hash.h"

#include <cstring>

namespace vek::pack {

HashType hashTypeOf(ChecksumKind kind) {
  switch (kind) {
    case ChecksumKind::Crc32:
      return HashCrc32;
    case ChecksumKind::Blake2sp:
      return HashBlake2sp;
    // Other kinds ask for no hash.
    default:
      return HashNone;
  }
}

Checksum checksumOf(const HashValue& value) {
  Checksum checksum;
  if (value.type == HashCrc32) {
    checksum.kind = ChecksumKind::Crc32;
    checksum.crc32 = value.crc32;
  } else if (value.type == HashBlake2sp) {
    checksum.kind = ChecksumKind::Blake2sp;
    // The size is taken from the destination, so the source digest must be at least that long.
    std::memcpy(checksum.digest, value.digest, sizeof checksum.digest);
  }
  return checksum;
}

}  // namespace vek::pack
