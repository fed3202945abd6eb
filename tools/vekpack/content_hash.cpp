#include "content_hash.h"

#include "crypt/crc32.h"
#include "pack_error.h"

ContentHash::ContentHash(ChecksumKind kind) : kind_(kind) {
  if (kind == ChecksumKind::Blake2sp) throw PackError("--hash blake2sp is not available yet");
}

void ContentHash::update(const void* data, size_t length) {
  if (kind_ == ChecksumKind::Crc32) crc_ = crc32Update(crc_, data, length);
}

Checksum ContentHash::result() const {
  Checksum checksum;
  checksum.kind = kind_;
  if (kind_ == ChecksumKind::Crc32) checksum.crc32 = ~crc_;
  return checksum;
}
