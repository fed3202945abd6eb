/*
 * Derives the keys of an encrypted archive from a password and writes the fields a reader needs to
 * derive them again. The constructor runs the slow derivation once, with a random salt, and the
 * other methods reuse its results. entryRecord and encryptionHeader store the salt, count and
 * check value, while sealHeader encrypts a header with the same key.
 */
#include "archive_cipher.h"

#include "aes_cbc_encrypt.h"
#include "crypt/pbkdf2_sha256.h"
#include "crypt/sha256.h"
#include "crypt/wipe_memory.h"
#include "header_frame.h"
#include "random_bytes.h"

namespace vek::pack {

// kdfCount is the base-2 logarithm of the iteration count, so 15 means 32768; it must stay below
// 32 for the shift.
ArchiveCipher::ArchiveCipher(const std::string& password, uint32_t kdfCount)
    : kdfCount_(static_cast<uint8_t>(kdfCount)), check_() {
  fillRandom(salt_.data(), salt_.size());
  uint8_t checkMaterial[32];
  pbkdf2Chain(reinterpret_cast<const uint8_t*>(password.data()), password.size(), salt_.data(),
              uint32_t{1} << kdfCount, key_, hashKey_, checkMaterial);
  // The check value tells a reader a wrong password before it decrypts.
  for (size_t i = 0; i < sizeof checkMaterial; i++) check_[i % sizeof check_] ^= checkMaterial[i];
  wipeMemory(checkMaterial, sizeof checkMaterial);
  // The stored checksum is the start of the SHA-256 of the check value, so damage to that value
  // can be noticed.
  Sha256Hasher hasher;
  hasher.update(check_, sizeof check_);
  uint8_t digest[Sha256Hasher::kDigestSize];
  hasher.result(digest);
  for (size_t i = 0; i < sizeof checkSum_; i++) checkSum_[i] = digest[i];
}

ArchiveCipher::~ArchiveCipher() {
  wipeMemory(key_, sizeof key_);
  wipeMemory(hashKey_, sizeof hashKey_);
  wipeMemory(check_, sizeof check_);
}

// All data shares one key, so a repeated IV would let equal first blocks show as equal ciphertext.
CipherBlock ArchiveCipher::freshIv() const {
  CipherBlock iv;
  fillRandom(iv.data(), iv.size());
  return iv;
}

void ArchiveCipher::appendCheckFields(FieldBuffer& fields, uint32_t flags, const CipherBlock* iv) const {
  fields.varint(0);  // version: AES-256 with PBKDF2-HMAC-SHA-256
  fields.varint(flags);
  fields.bytes(&kdfCount_, 1);
  fields.bytes(salt_.data(), salt_.size());
  if (iv != nullptr) fields.bytes(iv->data(), iv->size());
  fields.bytes(check_, sizeof check_);
  fields.bytes(checkSum_, sizeof checkSum_);
}

FieldBuffer ArchiveCipher::entryRecord(const CipherBlock& iv) const {
  FieldBuffer record;
  appendCheckFields(record, CryptPasswordCheck | CryptChecksumsAreMacs, &iv);
  return record;
}

std::vector<uint8_t> ArchiveCipher::encryptionHeader() const {
  FieldBuffer fields;
  // No IV is stored here, because sealHeader puts one in front of each header it encrypts.
  appendCheckFields(fields, CryptPasswordCheck, nullptr);
  return frameHeader(HeaderTypeCrypt, fields, FieldBuffer(), false, 0);
}

std::vector<uint8_t> ArchiveCipher::sealHeader(const std::vector<uint8_t>& plain, const CipherBlock& iv) const {
  std::vector<uint8_t> sealed(iv.begin(), iv.end());
  sealed.insert(sealed.end(), plain.begin(), plain.end());
  // Zeros fill the last block, since encrypt would leave a remainder of fewer than 16 bytes in
  // plain form.
  sealed.resize(iv.size() + paddedSize(plain.size()), 0);
  AesCbcEncryption aes;
  // The result can be ignored: 256 is a supported key size.
  aes.start(key_, 256, iv.data());
  aes.encrypt(sealed.data() + iv.size(), sealed.size() - iv.size());
  return sealed;
}

}  // namespace vek::pack
