#pragma once
#include <cstdint>
#include <vector>

#include "aes_cbc_encrypt.h"
#include "archive_cipher.h"
#include "byte_output.h"

namespace vek::pack {

// The data area of one entry on its way to the archive: appended as it
// comes, or, with a cipher, encrypted with the entry's IV a whole block at
// a time and zero-padded to a whole block at the end.
class EntryDataWriter {
 public:
  // `cipher` may be null for plain data.
  EntryDataWriter(ByteOutput& out, const ArchiveCipher* cipher, const CipherBlock& iv);
  // Encrypted with an AES key of `keyBits` bits, or plain when `key` is null.
  EntryDataWriter(ByteOutput& out, const uint8_t* key, size_t keyBits, const CipherBlock& iv);
  EntryDataWriter(const EntryDataWriter&) = delete;
  EntryDataWriter& operator=(const EntryDataWriter&) = delete;

  void write(const void* data, size_t size);
  // Pads and encrypts the last block. Returns the size of the data area.
  uint64_t finish();
  // Bytes given so far, without padding.
  uint64_t taken() const { return taken_; }

 private:
  void encryptAndAppend(size_t size);

  ByteOutput& out_;
  bool encrypting_;
  AesCbcEncryption aes_;
  std::vector<uint8_t> buffer_;  // bytes not yet encrypted
  uint64_t taken_ = 0;
};

}  // namespace vek::pack
