#pragma once
#include <cstdint>

#include "crypt/simd_level.h"

namespace vek {

// What one BLAKE2s compression reads and updates.
struct Blake2sChain {
  uint32_t h[8];  // chaining value
  uint32_t t[2];  // bytes hashed so far, low word first
  uint32_t f[2];  // finalisation flags: last block, last node
};

inline constexpr uint32_t kBlake2sIv[8] = {
    0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
    0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19,
};

// The ten-round compression of one 64-byte block into the chaining value.
// Both forms give the same result; the vector one needs SSE2 (simdLevel >= 2).
void blake2sCompressPortable(Blake2sChain& chain, const uint8_t* block);
#if VEK_X86
void blake2sCompressSse2(Blake2sChain& chain, const uint8_t* block);
#endif

}  // namespace vek
