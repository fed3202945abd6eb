#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crypt/data_hash.h"
#include "field_buffer.h"

namespace vek::pack {

using CipherBlock = std::array<uint8_t, 16>;

// Encrypted data and headers fill whole cipher blocks.
inline uint64_t paddedSize(uint64_t size) { return (size + 15) & ~uint64_t{15}; }

// The key of one archive: derived once from the password and a random salt
// that every entry and the headers share, so that readers, which cache a
// few derivations, derive it once too. Key material is wiped on
// destruction.
class ArchiveCipher {
 public:
  // Throws PackError when the system's random source fails.
  ArchiveCipher(const std::string& password, uint32_t kdfCount);
  ~ArchiveCipher();
  ArchiveCipher(const ArchiveCipher&) = delete;
  ArchiveCipher& operator=(const ArchiveCipher&) = delete;

  // A fresh random IV for one entry's data or one header.
  CipherBlock freshIv() const;
  // The data of a file or service header's encryption record for data
  // encrypted with `iv`: password check present, checksums as MACs.
  FieldBuffer entryRecord(const CipherBlock& iv) const;
  // The archive encryption header that precedes encrypted headers.
  std::vector<uint8_t> encryptionHeader() const;
  // `plain` zero-padded to whole blocks and encrypted behind its IV: a
  // header as it is stored when headers are encrypted.
  std::vector<uint8_t> sealHeader(const std::vector<uint8_t>& plain, const CipherBlock& iv) const;
  // The stored form of the checksum of encrypted data.
  void protectChecksum(HashValue& value) const { toMacForm(value, hashKey_); }

  const uint8_t* key() const { return key_; }

 private:
  // Key derivation count, salt, check value and its checksum: what the
  // entry records and the encryption header share.
  void appendCheckFields(FieldBuffer& fields, uint32_t flags, const CipherBlock* iv) const;

  uint8_t kdfCount_;
  CipherBlock salt_;
  uint8_t key_[32];
  uint8_t hashKey_[kHashKeySize];
  uint8_t check_[8];
  uint8_t checkSum_[4];
};

}  // namespace vek::pack
