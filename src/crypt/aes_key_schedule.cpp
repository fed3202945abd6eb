/*
 * Turns an AES key into round keys in two stages that share one word array. The forward schedule
 * fills it from the key, substituting through the shared S-box; the decryption expansion then
 * reads it backwards a round at a time and stores bytes.
 */
#include <cstring>

#include "crypt/aes_decryption.h"
#include "crypt/aes_tables.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

uint32_t subWord(const uint8_t* sbox, uint32_t word) {
  return uint32_t(sbox[word & 0xFF]) | uint32_t(sbox[(word >> 8) & 0xFF]) << 8 |
         uint32_t(sbox[(word >> 16) & 0xFF]) << 16 | uint32_t(sbox[word >> 24]) << 24;
}

}  // namespace

int expandAesKey(const uint8_t* key, size_t keyBits, uint32_t words[kAesMaxScheduleWords]) {
  if (keyBits != 128 && keyBits != 192 && keyBits != 256) return 0;
  const int keyWords = static_cast<int>(keyBits / 32);
  const int rounds = keyWords + 6;
  // A 128-bit key gives 10 rounds and 44 words; a 256-bit key gives 14 and 60, filling the array
  // exactly.
  const int count = 4 * (rounds + 1);
  const uint8_t* sbox = aesTables().sbox;
  for (int i = 0; i < keyWords; i++) words[i] = aesLoadColumn(key + 4 * i);
  uint8_t roundConstant = 1;
  for (int i = keyWords; i < count; i++) {
    uint32_t t = words[i - 1];
    if (i % keyWords == 0) {
      // RotWord moves row 1 to row 0, a right rotation with row 0 low.
      t = subWord(sbox, (t >> 8) | (t << 24)) ^ roundConstant;
      // Doubling in GF(2^8): 0x80 becomes 0x1B, then 0x36, which only 128-bit keys reach.
      roundConstant = static_cast<uint8_t>((roundConstant << 1) ^ ((roundConstant & 0x80) ? 0x1B : 0));
    } else if (keyWords > 6 && i % keyWords == 4) {
      t = subWord(sbox, t);
    }
    words[i] = words[i - keyWords] ^ t;
  }
  return rounds;
}

bool expandAesDecryptionKeys(const uint8_t* key, size_t keyBits, AesDecryptionKeys& keys) {
  uint32_t w[kAesMaxScheduleWords];
  const int rounds = expandAesKey(key, keyBits, w);
  // An unsupported size leaves `keys` unchanged.
  if (rounds == 0) return false;

  // Reversed for decryption; the middle round keys go through
  // InvMixColumns so that it can come before the key addition in each round.
  keys.rounds = rounds;
  for (int round = 0; round <= rounds; round++) {
    // With 10 rounds, round 0 takes words 40 to 43.
    const uint32_t* source = w + 4 * (rounds - round);
    for (int c = 0; c < 4; c++) {
      const bool middle = round != 0 && round != rounds;
      aesStoreColumn(&keys.roundKey[round][4 * c], middle ? aesInverseMixColumn(source[c]) : source[c]);
    }
  }
  // The first words are the key itself.
  wipeMemory(w, sizeof w);
  return true;
}

}  // namespace vek
