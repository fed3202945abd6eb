#include "crypt/aes_tables.h"

namespace vek {

namespace {

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
uint8_t timesX(uint8_t a) {
  return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

uint8_t multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b != 0; b >>= 1, a = timesX(a))
    if (b & 1) product ^= a;
  return product;
}

uint8_t rotateLeft(uint8_t a, int n) {
  return static_cast<uint8_t>((a << n) | (a >> (8 - n)));
}

uint32_t rotateLeft(uint32_t a, int n) {
  return n == 0 ? a : (a << n) | (a >> (32 - n));
}

// InvMixColumns of a column that is `a` in row 0 and zero elsewhere:
// the matrix's first column {0e, 09, 0d, 0b} times a.
uint32_t inverseMixRow0(uint8_t a) {
  return uint32_t(multiply(a, 0x0E)) | uint32_t(multiply(a, 0x09)) << 8 |
         uint32_t(multiply(a, 0x0D)) << 16 | uint32_t(multiply(a, 0x0B)) << 24;
}

AesTables buildTables() {
  AesTables t;
  // 3 generates the multiplicative group, so walking its powers pairs each
  // nonzero element with its inverse: 3^i * 3^(255-i) = 1.
  uint8_t power[255];
  uint8_t a = 1;
  for (int i = 0; i < 255; i++, a = static_cast<uint8_t>(a ^ timesX(a))) power[i] = a;
  for (int i = 0; i < 255; i++) {
    const uint8_t inverse = power[(255 - i) % 255];
    // The affine map of the S-box.
    const uint8_t s = inverse ^ rotateLeft(inverse, 1) ^ rotateLeft(inverse, 2) ^
                      rotateLeft(inverse, 3) ^ rotateLeft(inverse, 4) ^ 0x63;
    t.sbox[power[i]] = s;
  }
  t.sbox[0] = 0x63;  // zero has no inverse and maps as zero
  for (int x = 0; x < 256; x++) t.inverseSbox[t.sbox[x]] = static_cast<uint8_t>(x);
  for (int x = 0; x < 256; x++) {
    const uint32_t column = inverseMixRow0(t.inverseSbox[x]);
    for (int row = 0; row < 4; row++) t.inverseRound[row][x] = rotateLeft(column, 8 * row);
  }
  return t;
}

}  // namespace

const AesTables& aesTables() {
  static const AesTables tables = buildTables();
  return tables;
}

uint32_t aesInverseMixColumn(uint32_t column) {
  uint32_t mixed = 0;
  for (int row = 0; row < 4; row++)
    mixed ^= rotateLeft(inverseMixRow0(static_cast<uint8_t>(column >> (8 * row))), 8 * row);
  return mixed;
}

}  // namespace vek
