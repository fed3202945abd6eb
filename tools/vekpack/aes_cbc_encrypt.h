#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/aes_tables.h"
#include "crypt/simd_level.h"

namespace vek::pack {

// Round keys of AES (FIPS-197) encryption, one column a word with row 0 in
// the low byte, in the order the rounds use them.
struct AesEncryptionKeys {
  int rounds = 0;  // 10, 12 or 14; 0 when there is no key
  uint32_t roundKey[kAesMaxScheduleWords] = {};
};

// Expands a 128-, 192- or 256-bit key; false for another size.
bool expandAesEncryptionKeys(const uint8_t* key, size_t keyBits, AesEncryptionKeys& keys);

// One block, `in` and `out` may be the same.
void aesEncryptBlock(const AesEncryptionKeys& keys, const uint8_t in[16], uint8_t out[16]);

// CBC encryption of `blocks` 16-byte blocks at `data`, in place; `chain`
// holds the previous ciphertext block (the IV at first) and is updated. Both
// paths give the same results; they are declared apart for the tests.
void aesCbcEncryptTables(const AesEncryptionKeys& keys, uint8_t chain[16], uint8_t* data, size_t blocks);
#if VEK_X86
// Needs aesInstructionsAvailable().
void aesCbcEncryptInstructions(const AesEncryptionKeys& keys, uint8_t chain[16], uint8_t* data, size_t blocks);
#endif

// AES encryption in CBC mode, in place. A stream may be encrypted in pieces
// of any multiple of 16 bytes: the chaining block carries over. The module
// only decrypts, so this lives with the writer. Key and chaining block are
// wiped by the destructor.
class AesCbcEncryption {
 public:
  static constexpr size_t kBlockSize = 16;

  AesCbcEncryption() = default;
  ~AesCbcEncryption();
  AesCbcEncryption(const AesCbcEncryption&) = delete;
  AesCbcEncryption& operator=(const AesCbcEncryption&) = delete;

  // False for a key size other than 128, 192 or 256 bits.
  bool start(const uint8_t* key, size_t keyBits, const uint8_t iv[16]);
  // Encrypts the count / 16 whole blocks at `buffer`; a remainder is left
  // as it is.
  void encrypt(uint8_t* buffer, size_t count);

 private:
  AesEncryptionKeys keys_;
  uint8_t chain_[kBlockSize] = {};
  bool useInstructions_ = false;
};

}  // namespace vek::pack
