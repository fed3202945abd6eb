/*
 * Runs a CBC decryption as start, then any number of decrypt calls. start picks the block path for
 * the whole stream, and the calls share one chaining block, so they must follow the order of the
 * ciphertext.
 */
#include "crypt/aes_cbc.h"

#include <cstring>

#include "crypt/wipe_memory.h"

namespace vek {

AesCbc::~AesCbc() {
  clear();
}

bool AesCbc::start(const uint8_t* key, size_t keyBits, const uint8_t* iv) {
  if (!expandAesDecryptionKeys(key, keyBits, keys_)) {
    // A failed restart also drops the key and chaining block of the previous stream.
    clear();
    return false;
  }
  if (iv)
    std::memcpy(chain_, iv, kBlockSize);
  else
    std::memset(chain_, 0, kBlockSize);
  useInstructions_ = aesInstructionsAvailable();
  return true;
}

void AesCbc::decrypt(uint8_t* buffer, size_t count) {
  const size_t blocks = count / kBlockSize;
  if (blocks == 0) return;  // buffer may be null then
#if VEK_X86
  if (useInstructions_) {
    aesCbcDecryptInstructions(keys_, chain_, buffer, blocks);
    return;
  }
#endif
  aesCbcDecryptTables(keys_, chain_, buffer, blocks);
}

void AesCbc::clear() {
  wipeMemory(&keys_, sizeof keys_);
  wipeMemory(chain_, sizeof chain_);
  useInstructions_ = false;
}

}  // namespace vek
