#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/aes_cbc.h"
#include "crypt/block_decryptor.h"
#include "crypt/protected_password.h"

namespace vek {

// The decryption state of one reader of encrypted data (the header reader,
// the packed-data stream): the AES-CBC state of the current key, and the
// last four derivations of each method, so that a password and salt seen
// again are not derived again.
class CipherState : public BlockDecryptor {
 public:
  // AES-128 keyed by 262,144 SHA-1 rounds (the older format).
  static constexpr int kMethodAes128Sha1 = 4;
  // AES-256 keyed by PBKDF2-HMAC-SHA-256 (the 5.0 format).
  static constexpr int kMethodAes256Pbkdf2 = 5;
  static constexpr uint32_t kMaxLog2Count = 24;

  CipherState() = default;
  // Wipes both caches.
  ~CipherState() override;
  CipherState(const CipherState&) = delete;
  CipherState& operator=(const CipherState&) = delete;

  // Derives (or takes from the cache) the key of `password` and starts the
  // decryption. Method 4: `salt` is 8 bytes or null, the IV comes from the
  // derivation. Method 5: `salt` is 16 bytes; with `iv` (16 bytes) the
  // decryption starts; `hashKey` (32 bytes) receives the key of MAC
  // checksums and `check` (8 bytes) the password check value, each when
  // given; a log2 count above 24 derives nothing. False, with nothing
  // changed, for an empty password or method 0.
  bool setKey(int method, const ProtectedPassword& password, const uint8_t* salt, const uint8_t* iv,
              uint32_t log2Count, uint8_t* hashKey, uint8_t* check);
  // Decrypts the count / 16 whole blocks in place, continuing the chain;
  // the remainder, and everything under another method, stays as it is.
  void decrypt(uint8_t* buffer, size_t count);
  void decryptBlocks(uint8_t* data, size_t length) override { decrypt(data, length); }

  // Derivations actually computed, not taken from a cache.
  uint32_t derivationCount() const { return derivations_; }

 private:
  static constexpr size_t kCacheSize = 4;

  struct Sha1Entry {
    ProtectedPassword password;
    bool hasSalt = false;
    uint8_t salt[8] = {};
    uint8_t key[16] = {};
    uint8_t iv[16] = {};
  };
  struct Pbkdf2Entry {
    ProtectedPassword password;
    uint32_t log2Count = 0;
    uint8_t salt[16] = {};
    uint8_t key[32] = {};  // protected while in the cache
    uint8_t hashKey[32] = {};
    uint8_t checkMaterial[32] = {};
  };

  void keyAes128Sha1(const ProtectedPassword& password, const char16_t* plain, const uint8_t* salt);
  void keyAes256Pbkdf2(const ProtectedPassword& password, const char16_t* plain, const uint8_t* salt,
                       const uint8_t* iv, uint32_t log2Count, uint8_t* hashKey, uint8_t* check);
  Pbkdf2Entry& derivePbkdf2(const ProtectedPassword& password, const char16_t* plain, const uint8_t* salt,
                            uint32_t log2Count);

  AesCbc aes_;
  bool aesStarted_ = false;
  int method_ = 0;
  Sha1Entry sha1Cache_[kCacheSize];
  size_t nextSha1_ = 0;
  Pbkdf2Entry pbkdf2Cache_[kCacheSize];
  size_t nextPbkdf2_ = 0;
  uint32_t derivations_ = 0;
};

}  // namespace vek
