#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive_cipher.h"
#include "block_header4.h"

namespace vek::pack {

// The key of an encrypted archive of the older block format: AES-128 with
// key and IV derived from the password and an 8-byte salt. The derivation
// is slow and readers cache only a few, so one random salt serves every
// entry and every header of the archive and the key is derived once. As
// the IV follows from the salt too, all data areas and headers start their
// CBC chains from the same IV. Key material is wiped on destruction.
class BlockCipher {
 public:
  // `password` is UTF-8. Throws PackError when the system's random source
  // fails.
  explicit BlockCipher(const std::string& password);
  ~BlockCipher();
  BlockCipher(const BlockCipher&) = delete;
  BlockCipher& operator=(const BlockCipher&) = delete;

  const BlockSalt& salt() const { return salt_; }
  const uint8_t* key() const { return key_; }
  const CipherBlock& iv() const { return iv_; }

  // A block as it is stored when headers are encrypted: the salt, then the
  // block zero-padded to whole cipher blocks and encrypted.
  std::vector<uint8_t> sealBlock(const std::vector<uint8_t>& plain) const;

 private:
  BlockSalt salt_;
  uint8_t key_[16];
  CipherBlock iv_;
};

}  // namespace vek::pack
