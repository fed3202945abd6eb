/*
 * Encrypts with AES in CBC mode, in place. AesCbcEncryption::start expands the key and sets the
 * chaining block, so it must succeed before encrypt is called; encrypt then uses the processor's
 * AES instructions where start found them, and lookup tables otherwise. The tables merge SubBytes
 * and MixColumns, so that a column of a full round costs four lookups and five XORs at most.
 */
#include "aes_cbc_encrypt.h"

#include <cstring>

#include "crypt/aes_tables.h"
#include "crypt/wipe_memory.h"

namespace vek::pack {

namespace {

// Multiplies by x in the AES field: a bit shifted out at the top is folded back with 0x1B, so 0x57
// gives 0xAE and 0x80 gives 0x1B.
uint8_t timesX(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0)); }

// Zero is handled apart because shifting a 32-bit value by 32 is undefined.
uint32_t rotateLeft(uint32_t a, int n) { return n == 0 ? a : (a << n) | (a >> (32 - n)); }

// forwardRound[r][x] is the column MixColumns makes of SubBytes(x) in row r
// with zeros elsewhere: the column {02, 01, 01, 03} times S(x), rotated by r.
struct ForwardTables {
  uint32_t round[4][256];
};

ForwardTables buildForwardTables() {
  const uint8_t* sbox = aesTables().sbox;
  ForwardTables t;
  for (int x = 0; x < 256; x++) {
    const uint8_t s = sbox[x];
    const uint8_t s2 = timesX(s);
    // Row 0 sits in the low byte. For x = 0, S(x) is 0x63 and its double 0xC6, so the column is
    // 0xA56363C6.
    const uint32_t column = uint32_t(s2) | uint32_t(s) << 8 | uint32_t(s) << 16 | uint32_t(s2 ^ s) << 24;
    for (int row = 0; row < 4; row++) t.round[row][x] = rotateLeft(column, 8 * row);
  }
  return t;
}

const ForwardTables& forwardTables() {
  // Built on the first call; C++ makes the initialization of a local static run once even with
  // several threads.
  static const ForwardTables tables = buildForwardTables();
  return tables;
}

uint8_t byteOf(uint32_t column, int row) { return static_cast<uint8_t>(column >> (8 * row)); }

}  // namespace

bool expandAesEncryptionKeys(const uint8_t* key, size_t keyBits, AesEncryptionKeys& keys) {
  keys.rounds = expandAesKey(key, keyBits, keys.roundKey);
  return keys.rounds != 0;
}

void aesEncryptBlock(const AesEncryptionKeys& keys, const uint8_t in[16], uint8_t out[16]) {
  const ForwardTables& t = forwardTables();
  const uint8_t* sbox = aesTables().sbox;
  const uint32_t* rk = keys.roundKey;
  uint32_t s[4];
  // The whole input is loaded before any output is written, which is what lets in and out be the
  // same block.
  for (int c = 0; c < 4; c++) s[c] = aesLoadColumn(in + 4 * c) ^ rk[c];
  // ShiftRows takes row r of output column c from column c + r.
  for (int round = 1; round < keys.rounds; round++) {
    rk += 4;
    // Each new column reads all four old ones, so the results are collected here before they
    // replace the state.
    uint32_t next[4];
    for (int c = 0; c < 4; c++) {
      next[c] = t.round[0][byteOf(s[c], 0)] ^ t.round[1][byteOf(s[(c + 1) & 3], 1)] ^
                t.round[2][byteOf(s[(c + 2) & 3], 2)] ^ t.round[3][byteOf(s[(c + 3) & 3], 3)] ^ rk[c];
    }
    std::memcpy(s, next, sizeof s);
  }
  // The last round has no MixColumns, so it takes plain S-box bytes instead of the merged tables.
  rk += 4;
  for (int c = 0; c < 4; c++) {
    const uint32_t column = uint32_t(sbox[byteOf(s[c], 0)]) | uint32_t(sbox[byteOf(s[(c + 1) & 3], 1)]) << 8 |
                            uint32_t(sbox[byteOf(s[(c + 2) & 3], 2)]) << 16 |
                            uint32_t(sbox[byteOf(s[(c + 3) & 3], 3)]) << 24;
    aesStoreColumn(out + 4 * c, column ^ rk[c]);
  }
  wipeMemory(s, sizeof s);
}

AesCbcEncryption::~AesCbcEncryption() {
  wipeMemory(&keys_, sizeof keys_);
  wipeMemory(chain_, sizeof chain_);
}

void aesCbcEncryptTables(const AesEncryptionKeys& keys, uint8_t chain[16], uint8_t* data, size_t blocks) {
  for (; blocks > 0; blocks--, data += 16) {
    // After this XOR and the encryption, the ciphertext becomes the chain for the next block; that
    // is why blocks must be handled in order.
    for (size_t i = 0; i < 16; i++) data[i] ^= chain[i];
    aesEncryptBlock(keys, data, data);
    std::memcpy(chain, data, 16);
  }
}

bool AesCbcEncryption::start(const uint8_t* key, size_t keyBits, const uint8_t iv[16]) {
  if (!expandAesEncryptionKeys(key, keyBits, keys_)) return false;
  std::memcpy(chain_, iv, kBlockSize);
#if VEK_X86
  useInstructions_ = aesInstructionsAvailable();
#endif
  return true;
}

void AesCbcEncryption::encrypt(uint8_t* buffer, size_t count) {
#if VEK_X86
  if (useInstructions_) return aesCbcEncryptInstructions(keys_, chain_, buffer, count / kBlockSize);
#endif
  aesCbcEncryptTables(keys_, chain_, buffer, count / kBlockSize);
}

}  // namespace vek::pack
