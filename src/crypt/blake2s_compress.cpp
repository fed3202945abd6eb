/*
 * Compresses one block into the chaining value with plain 32-bit arithmetic. The block becomes
 * sixteen little-endian message words, and the working state is built from the chaining value, the
 * IV, the byte count and the flags. Count and flags are only read here, so the caller must set
 * them first.
 */
#include "crypt/blake2s_compress.h"

#include "crypt/blake2s_sigma.h"

namespace vek {

namespace {

inline uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// n must be 1 to 31, as a shift by 32 is undefined; mix uses 16, 12, 8 and 7.
inline uint32_t rotr32(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline void mix(uint32_t* v, int a, int b, int c, int d, uint32_t x, uint32_t y) {
  v[a] = v[a] + v[b] + x;
  v[d] = rotr32(v[d] ^ v[a], 16);
  v[c] = v[c] + v[d];
  v[b] = rotr32(v[b] ^ v[c], 12);
  v[a] = v[a] + v[b] + y;
  v[d] = rotr32(v[d] ^ v[a], 8);
  v[c] = v[c] + v[d];
  v[b] = rotr32(v[b] ^ v[c], 7);
}

}  // namespace

void blake2sCompressPortable(Blake2sChain& chain, const uint8_t* block) {
  uint32_t m[16];
  for (int i = 0; i < 16; i++) m[i] = load32(block + 4 * i);
  uint32_t v[16];
  for (int i = 0; i < 8; i++) {
    v[i] = chain.h[i];
    v[i + 8] = kBlake2sIv[i];
  }
  v[12] ^= chain.t[0];
  v[13] ^= chain.t[1];
  v[14] ^= chain.f[0];
  v[15] ^= chain.f[1];
  // Unrolled so that the message word order becomes constant offsets.
#pragma GCC unroll 10
  for (int r = 0; r < 10; r++) {
    const uint8_t* s = kBlake2sSigma[r];
    // Four columns, then four diagonals; the calls within each group touch separate words of v.
    mix(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
    mix(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
    mix(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
    mix(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
    mix(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
    mix(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
    mix(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
    mix(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
  }
  for (int i = 0; i < 8; i++) chain.h[i] ^= v[i] ^ v[i + 8];
}

}  // namespace vek
