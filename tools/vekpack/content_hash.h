#pragma once
#include <cstddef>
#include <cstdint>

#include "entry_header.h"

// The checksum of one entry's data, of the kind the archive stores.
class ContentHash {
 public:
  explicit ContentHash(ChecksumKind kind);
  void update(const void* data, size_t length);
  Checksum result() const;

 private:
  ChecksumKind kind_;
  uint32_t crc_ = 0xFFFFFFFF;
};
