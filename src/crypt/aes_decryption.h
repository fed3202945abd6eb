#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/simd_level.h"

// The parts of AesCbc that its two block paths share, declared apart so that
// the tests can run each path on its own.
namespace vek {

// Round keys of the equivalent inverse cipher in the order decryption uses
// them: the last encryption round key first, the middle ones passed through
// InvMixColumns, the cipher key last. Each is 16 bytes in state order
// (byte 4c + r is row r of column c), the layout both paths read.
struct AesDecryptionKeys {
  int rounds;  // 10, 12 or 14; 0 when there is no key
  uint8_t roundKey[15][16];
};

// Expands a 128-, 192- or 256-bit key; false for another size.
bool expandAesDecryptionKeys(const uint8_t* key, size_t keyBits, AesDecryptionKeys& keys);

// CBC decryption of `blocks` 16-byte blocks at `data`, in place; `chain`
// holds the previous ciphertext block (the IV at first) and is updated. Both
// paths give the same results.
void aesCbcDecryptTables(const AesDecryptionKeys& keys, uint8_t chain[16], uint8_t* data,
                         size_t blocks);
#if VEK_X86
// Needs aesInstructionsAvailable().
void aesCbcDecryptInstructions(const AesDecryptionKeys& keys, uint8_t chain[16], uint8_t* data,
                               size_t blocks);
#endif

}  // namespace vek
