/*
 * Turns a password and salt into an AES key and decrypts CBC data with it. setKey extracts the
 * password text, picks the derivation by method, and either reuses a matching cache slot or
 * derives into the next one; decrypt then continues the chain held in aes_. Each method has its
 * own ring of slots, and decrypt leaves the buffer alone until a key has started the cipher.
 */
#include "crypt/cipher_state.h"

#include <cstring>

#include "base/utf8.h"
#include "crypt/aes128_sha1_key.h"
#include "crypt/memory_protection.h"
#include "crypt/pbkdf2_sha256.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kUtf8PasswordSize = 512;
constexpr size_t kCheckSize = 8;

}  // namespace

// The passwords wipe themselves.
CipherState::~CipherState() {
  for (Sha1Entry& entry : sha1Cache_) {
    wipeMemory(entry.salt, sizeof entry.salt);
    wipeMemory(entry.key, sizeof entry.key);
    wipeMemory(entry.iv, sizeof entry.iv);
  }
  for (Pbkdf2Entry& entry : pbkdf2Cache_) {
    wipeMemory(entry.salt, sizeof entry.salt);
    wipeMemory(entry.key, sizeof entry.key);
    wipeMemory(entry.hashKey, sizeof entry.hashKey);
    wipeMemory(entry.checkMaterial, sizeof entry.checkMaterial);
  }
}

bool CipherState::setKey(int method, const ProtectedPassword& password, const uint8_t* salt, const uint8_t* iv,
                         uint32_t log2Count, uint8_t* hashKey, uint8_t* check) {
  if (!password.isSet() || method == 0) return false;
  method_ = method;
  // The password lies in clear on this stack frame only while the key is set up; both branches
  // come back here, so the wipe below covers cache hits too.
  char16_t plain[ProtectedPassword::kCapacity];
  password.getText(plain, ProtectedPassword::kCapacity);
  if (method == kMethodAes128Sha1) {
    keyAes128Sha1(password, plain, salt);
  } else if (method == kMethodAes256Pbkdf2) {
    keyAes256Pbkdf2(password, plain, salt, iv, log2Count, hashKey, check);
  }
  wipeMemory(plain, sizeof plain);
  return true;
}

void CipherState::decrypt(uint8_t* buffer, size_t count) {
  if ((method_ == kMethodAes128Sha1 || method_ == kMethodAes256Pbkdf2) && aesStarted_) aes_.decrypt(buffer, count);
}

void CipherState::keyAes128Sha1(const ProtectedPassword& password, const char16_t* plain, const uint8_t* salt) {
  const bool hasSalt = salt != nullptr;
  for (const Sha1Entry& entry : sha1Cache_) {
    // A missing salt and a given one count as different keys. Comparing hasSalt first also keeps
    // memcmp from reading a null salt.
    if (entry.hasSalt != hasSalt || (hasSalt && std::memcmp(entry.salt, salt, 8) != 0)) continue;
    if (!entry.password.equals(password)) continue;
    aesStarted_ = aes_.start(entry.key, 128, entry.iv);
    return;
  }
  Sha1Entry& entry = sha1Cache_[nextSha1_];
  // Slots are filled in the order 0, 1, 2, 3, 0, so a fifth distinct password and salt replaces
  // the oldest derivation, even if that one was hit recently.
  nextSha1_ = (nextSha1_ + 1) % kCacheSize;
  deriveKeyAes128Sha1(plain, salt, entry.key, entry.iv);
  ++derivations_;
  entry.password = password;
  entry.hasSalt = hasSalt;
  if (hasSalt) std::memcpy(entry.salt, salt, 8);
  aesStarted_ = aes_.start(entry.key, 128, entry.iv);
}

CipherState::Pbkdf2Entry& CipherState::derivePbkdf2(const ProtectedPassword& password, const char16_t* plain,
                                                     const uint8_t* salt, uint32_t log2Count) {
  for (Pbkdf2Entry& entry : pbkdf2Cache_) {
    if (entry.log2Count == log2Count && std::memcmp(entry.salt, salt, 16) == 0 && entry.password.equals(password)) {
      return entry;
    }
  }
  Pbkdf2Entry& entry = pbkdf2Cache_[nextPbkdf2_];
  nextPbkdf2_ = (nextPbkdf2_ + 1) % kCacheSize;
  char utf8[kUtf8PasswordSize];
  utf8Encode(plain, utf8, kUtf8PasswordSize);
  // The count is a power of two: log2Count 15 gives 32,768. keyAes256Pbkdf2 has already rejected
  // values above 24, which keeps the shift within 32 bits.
  pbkdf2Chain(reinterpret_cast<const uint8_t*>(utf8), std::strlen(utf8), salt, 1u << log2Count, entry.key,
              entry.hashKey, entry.checkMaterial);
  wipeMemory(utf8, sizeof utf8);
  ++derivations_;
  // From here on the slot holds the key only in protected form, so a reader must unprotect a copy,
  // as keyAes256Pbkdf2 does.
  protectMemory(entry.key, sizeof entry.key, true);
  entry.log2Count = log2Count;
  entry.password = password;
  std::memcpy(entry.salt, salt, 16);
  return entry;
}

void CipherState::keyAes256Pbkdf2(const ProtectedPassword& password, const char16_t* plain, const uint8_t* salt,
                                  const uint8_t* iv, uint32_t log2Count, uint8_t* hashKey, uint8_t* check) {
  // Unknown strengths are reported by the header readers.
  if (log2Count > kMaxLog2Count) return;
  Pbkdf2Entry& entry = derivePbkdf2(password, plain, salt, log2Count);
  if (hashKey != nullptr) std::memcpy(hashKey, entry.hashKey, sizeof entry.hashKey);
  // The material stays in the cache: a later hit needs the same check value.
  if (check != nullptr) {
    std::memset(check, 0, kCheckSize);
    // Folds 32 bytes into 8 by XOR: check[1] combines material bytes 1, 9, 17 and 25. The memset
    // above is needed because the loop only accumulates.
    for (size_t i = 0; i < sizeof entry.checkMaterial; ++i) check[i % kCheckSize] ^= entry.checkMaterial[i];
  }
  // Without an IV the caller wants just the hash key or check value, so the cipher state is left
  // untouched.
  if (iv == nullptr) return;
  uint8_t key[32];
  std::memcpy(key, entry.key, sizeof key);
  // Unprotects the local copy, not the slot, so that later cache hits still find a protected key.
  protectMemory(key, sizeof key, false);
  aesStarted_ = aes_.start(key, 256, iv);
  wipeMemory(key, sizeof key);
}

}  // namespace vek
