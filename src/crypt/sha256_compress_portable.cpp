#include <cstring>

#include "crypt/big_endian.h"
#include "crypt/sha256_compress.h"
#include "crypt/sha256_constants.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

uint32_t rotateRight(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// Expects the first 16 words of the schedule filled in.
void compressSchedule(uint32_t state[8], uint32_t w[64]) {
  for (int i = 16; i < 64; i++) {
    const uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; i++) {
    const uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
    const uint32_t choose = (e & f) ^ (~e & g);
    const uint32_t t1 = h + s1 + choose + kSha256RoundConstants[i] + w[i];
    const uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const uint32_t t2 = s0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

}  // namespace

// The schedule is derived from the message, which may be key material, so
// it is wiped before returning.
void sha256CompressBlocksPortable(uint32_t state[8], const uint8_t* data, size_t blocks) {
  uint32_t w[64];
  for (; blocks > 0; blocks--, data += 64) {
    for (int i = 0; i < 16; i++) w[i] = readBigEndian32(data + 4 * i);
    compressSchedule(state, w);
  }
  wipeMemory(w, sizeof w);
}

void sha256IterateHmacPortable(const uint32_t innerState[8], const uint32_t outerState[8],
                               uint32_t last[8], uint32_t sum[8], uint32_t count) {
  // Both blocks: the 32-byte message, then the padding of a 96-byte one
  // (the padded key came first). The schedule leaves words 0..15 alone.
  uint32_t w[64] = {};
  w[8] = 0x80000000;
  w[15] = 96 * 8;
  uint32_t state[8];
  for (uint32_t n = 0; n < count; n++) {
    std::memcpy(w, last, sizeof state);
    std::memcpy(state, innerState, sizeof state);
    compressSchedule(state, w);
    std::memcpy(w, state, sizeof state);
    std::memcpy(state, outerState, sizeof state);
    compressSchedule(state, w);
    for (int i = 0; i < 8; i++) {
      last[i] = state[i];
      sum[i] ^= state[i];
    }
  }
  wipeMemory(w, sizeof w);
  wipeMemory(state, sizeof state);
}

}  // namespace vek
