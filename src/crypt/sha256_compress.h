#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/simd_level.h"

// The SHA-256 compression function in its two forms, portable C++ and the
// processor's SHA instructions, with the same results. Declared apart so that
// the tests and the benchmark can run each form on its own.
namespace vek {

// Compresses `blocks` 64-byte blocks at `data` into the chaining state.
using Sha256CompressBlocks = void (*)(uint32_t state[8], const uint8_t* data, size_t blocks);
// Compresses one block given as its sixteen big-endian words already read:
// fixed-size messages (HMAC tags in PBKDF2) skip the byte conversions.
using Sha256CompressWords = void (*)(uint32_t state[8], const uint32_t words[16]);

struct Sha256Path {
  Sha256CompressBlocks compressBlocks;
  Sha256CompressWords compressWords;
};

void sha256CompressBlocksPortable(uint32_t state[8], const uint8_t* data, size_t blocks);
void sha256CompressWordsPortable(uint32_t state[8], const uint32_t words[16]);
#if VEK_X86
// Need shaInstructionsAvailable().
void sha256CompressBlocksInstructions(uint32_t state[8], const uint8_t* data, size_t blocks);
void sha256CompressWordsInstructions(uint32_t state[8], const uint32_t words[16]);
#endif

inline constexpr Sha256Path kSha256Portable = {sha256CompressBlocksPortable,
                                               sha256CompressWordsPortable};
#if VEK_X86
inline constexpr Sha256Path kSha256Instructions = {sha256CompressBlocksInstructions,
                                                   sha256CompressWordsInstructions};
#endif

// The instructions when the processor has them (from main on), else the
// portable code.
const Sha256Path& fastestSha256Path();

}  // namespace vek
