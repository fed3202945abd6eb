#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/aes_decryption.h"

namespace vek {

// AES (FIPS-197) decryption in CBC mode, in place. A stream may be decrypted
// in pieces of any multiple of 16 bytes: the chaining block carries over.
// The key schedule and the chaining block are wiped by clear() and by the
// destructor.
class AesCbc {
 public:
  static constexpr size_t kBlockSize = 16;

  AesCbc() = default;
  ~AesCbc();
  AesCbc(const AesCbc&) = delete;
  AesCbc& operator=(const AesCbc&) = delete;

  // Expands a key of `keyBits` (128, 192 or 256) bits and sets the chaining
  // block to the 16-byte `iv`, or to zeros when `iv` is null. Returns false,
  // with the object cleared, for another key size.
  bool start(const uint8_t* key, size_t keyBits, const uint8_t* iv);

  // Decrypts the count / 16 whole blocks at `buffer`; a remainder of
  // count % 16 bytes is left as it is. Needs a successful start().
  void decrypt(uint8_t* buffer, size_t count);

  void clear();

 private:
  AesDecryptionKeys keys_ = {};
  uint8_t chain_[kBlockSize] = {};
  bool useInstructions_ = false;
};

}  // namespace vek
