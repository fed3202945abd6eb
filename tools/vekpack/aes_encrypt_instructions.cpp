// The instruction path of CBC encryption: AESENC performs one full round
// with the encryption round keys as they are. Each block needs the one
// before it, so there is nothing to interleave.
#include "aes_cbc_encrypt.h"

#if VEK_X86
#include <emmintrin.h>
#include <wmmintrin.h>

namespace vek::pack {

// Only this function may use the instructions; the 32-bit build's baseline
// has not even SSE2. It runs only when aesInstructionsAvailable().
#if defined(__i386__)
// 32-bit Windows promises only 4-byte stack alignment; vector spills need 16.
#define VEK_AES_ENTRY __attribute__((target("aes,sse2"), force_align_arg_pointer))
#else
#define VEK_AES_ENTRY __attribute__((target("aes,sse2")))
#endif

VEK_AES_ENTRY void aesCbcEncryptInstructions(const AesEncryptionKeys& keys, uint8_t chain[16], uint8_t* data,
                                             size_t blocks) {
  const int rounds = keys.rounds;
  // A column word holds row 0 in its low byte: on x86 its bytes lie in
  // state order, the layout the instructions take.
  __m128i k[15];
  for (int round = 0; round <= rounds; round++) {
    k[round] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys.roundKey + 4 * round));
  }
  __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chain));
  for (; blocks > 0; blocks--, data += 16) {
    __m128i x = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), previous);
    x = _mm_xor_si128(x, k[0]);
    for (int round = 1; round < rounds; round++) x = _mm_aesenc_si128(x, k[round]);
    previous = _mm_aesenclast_si128(x, k[rounds]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(data), previous);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), previous);
}

}  // namespace vek::pack

#endif  // VEK_X86
