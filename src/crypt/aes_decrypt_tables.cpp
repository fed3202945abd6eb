// The table path: each round is four lookups a column. Its memory accesses
// depend on the data and key, so the instruction path is preferred wherever
// the processor has it.
#include <cstring>

#include "crypt/aes_decryption.h"
#include "crypt/aes_tables.h"

namespace vek {

namespace {

uint8_t byteOf(uint32_t column, int row) {
  return static_cast<uint8_t>(column >> (8 * row));
}

// One block with the equivalent inverse cipher. InvShiftRows moves row r of
// column c to column c + r, so output column c gathers row r from c - r.
void decryptBlock(const AesTables& t, const AesDecryptionKeys& keys, const uint8_t* in,
                  uint8_t* out) {
  uint32_t s[4], next[4];
  for (int c = 0; c < 4; c++) s[c] = aesLoadColumn(in + 4 * c) ^ aesLoadColumn(&keys.roundKey[0][4 * c]);
  for (int round = 1; round < keys.rounds; round++) {
    const uint8_t* k = keys.roundKey[round];
    for (int c = 0; c < 4; c++) {
      next[c] = t.inverseRound[0][byteOf(s[c], 0)] ^ t.inverseRound[1][byteOf(s[(c + 3) & 3], 1)] ^
                t.inverseRound[2][byteOf(s[(c + 2) & 3], 2)] ^
                t.inverseRound[3][byteOf(s[(c + 1) & 3], 3)] ^ aesLoadColumn(k + 4 * c);
    }
    std::memcpy(s, next, sizeof s);
  }
  const uint8_t* k = keys.roundKey[keys.rounds];
  for (int c = 0; c < 4; c++) {
    const uint32_t column = uint32_t(t.inverseSbox[byteOf(s[c], 0)]) |
                            uint32_t(t.inverseSbox[byteOf(s[(c + 3) & 3], 1)]) << 8 |
                            uint32_t(t.inverseSbox[byteOf(s[(c + 2) & 3], 2)]) << 16 |
                            uint32_t(t.inverseSbox[byteOf(s[(c + 1) & 3], 3)]) << 24;
    aesStoreColumn(out + 4 * c, column ^ aesLoadColumn(k + 4 * c));
  }
}

}  // namespace

void aesCbcDecryptTables(const AesDecryptionKeys& keys, uint8_t chain[16], uint8_t* data,
                         size_t blocks) {
  const AesTables& tables = aesTables();
  uint8_t ciphertext[16], plain[16];
  for (; blocks > 0; blocks--, data += 16) {
    std::memcpy(ciphertext, data, 16);
    decryptBlock(tables, keys, ciphertext, plain);
    for (int i = 0; i < 16; i++) data[i] = plain[i] ^ chain[i];
    std::memcpy(chain, ciphertext, 16);
  }
}

}  // namespace vek
