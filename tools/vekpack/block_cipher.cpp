/*
 * Derives one AES-128 key and IV from a password and a fresh random salt, then seals header blocks
 * with them for as long as the object lives.
 */
#include "block_cipher.h"

#include "aes_cbc_encrypt.h"
#include "base/utf8.h"
#include "crypt/aes128_sha1_key.h"
#include "crypt/wipe_memory.h"
#include "password_text.h"
#include "random_bytes.h"

namespace vek::pack {

BlockCipher::BlockCipher(const std::string& password) {
  fillRandom(salt_.data(), salt_.size());
  char16_t wide[kMaxPasswordUnits + 1] = {};
  utf8Decode(password.c_str(), wide, kMaxPasswordUnits + 1);
  deriveKeyAes128Sha1(wide, salt_.data(), key_, iv_.data());
  // Otherwise the decoded password would stay behind on the stack.
  wipeMemory(wide, sizeof wide);
}

BlockCipher::~BlockCipher() {
  wipeMemory(key_, sizeof key_);
  wipeMemory(iv_.data(), iv_.size());
}

std::vector<uint8_t> BlockCipher::sealBlock(const std::vector<uint8_t>& plain) const {
  std::vector<uint8_t> sealed(salt_.begin(), salt_.end());
  sealed.insert(sealed.end(), plain.begin(), plain.end());
  // The salt stays readable in front and only the padded rest is encrypted: 20 plain bytes become
  // 8 + 32 = 40.
  sealed.resize(salt_.size() + paddedSize(plain.size()), 0);
  // Every block starts a chain of its own from the derived IV.
  AesCbcEncryption aes;
  aes.start(key_, 128, iv_.data());
  aes.encrypt(sealed.data() + salt_.size(), sealed.size() - salt_.size());
  return sealed;
}

}  // namespace vek::pack
