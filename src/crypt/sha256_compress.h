#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/simd_level.h"

// The SHA-256 compression function, and PBKDF2's HMAC loop built on it, in
// two forms: portable C++ and the processor's SHA instructions, with the same
// results. Declared apart so that the tests and the benchmark can run each
// form on its own.
namespace vek {

// Compresses `blocks` 64-byte blocks at `data` into the chaining state.
using Sha256CompressBlocks = void (*)(uint32_t state[8], const uint8_t* data, size_t blocks);
// PBKDF2's inner loop, `count` times: last = HMAC(last), sum ^= last, for
// 32-byte values held as their eight big-endian words and a key given by
// the chaining states after its two padded blocks. Each tag is two
// compressions of one block whose padding never changes; a loop of its own
// keeps the values in registers and builds that padding once.
using Sha256IterateHmac = void (*)(const uint32_t innerState[8], const uint32_t outerState[8],
                                   uint32_t last[8], uint32_t sum[8], uint32_t count);

struct Sha256Path {
  Sha256CompressBlocks compressBlocks;
  Sha256IterateHmac iterateHmac;
};

void sha256CompressBlocksPortable(uint32_t state[8], const uint8_t* data, size_t blocks);
void sha256IterateHmacPortable(const uint32_t innerState[8], const uint32_t outerState[8],
                               uint32_t last[8], uint32_t sum[8], uint32_t count);
#if VEK_X86
// Need shaInstructionsAvailable().
void sha256CompressBlocksInstructions(uint32_t state[8], const uint8_t* data, size_t blocks);
void sha256IterateHmacInstructions(const uint32_t innerState[8], const uint32_t outerState[8],
                                   uint32_t last[8], uint32_t sum[8], uint32_t count);
#endif

inline constexpr Sha256Path kSha256Portable = {sha256CompressBlocksPortable,
                                               sha256IterateHmacPortable};
#if VEK_X86
inline constexpr Sha256Path kSha256Instructions = {sha256CompressBlocksInstructions,
                                                   sha256IterateHmacInstructions};
#endif

// The instructions when the processor has them (from main on), else the
// portable code.
const Sha256Path& fastestSha256Path();

}  // namespace vek
