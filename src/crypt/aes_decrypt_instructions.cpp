// The instruction path: AESDEC performs one round of the equivalent inverse
// cipher, so it takes the same round keys as the table path. Unlike CBC
// encryption, each block's decryption depends only on ciphertext, so four
// blocks go through the rounds together to cover the instruction's latency.
#include "crypt/aes_decryption.h"

#if VEK_X86
#include <emmintrin.h>
#include <wmmintrin.h>

namespace vek {

// Only these functions may use the instructions; the 32-bit build's
// baseline has not even SSE2. They run only when aesInstructionsAvailable().
#define VEK_AES_INLINE __attribute__((target("aes,sse2"), always_inline)) inline
#if defined(__i386__)
// 32-bit Windows promises only 4-byte stack alignment (threads made by
// CreateThread start that way); vector spills need 16.
#define VEK_AES_ENTRY __attribute__((target("aes,sse2"), force_align_arg_pointer))
#else
#define VEK_AES_ENTRY __attribute__((target("aes,sse2")))
#endif

namespace {

constexpr size_t kLanes = 4;

VEK_AES_INLINE __m128i load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

VEK_AES_INLINE void store(uint8_t* p, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
}

}  // namespace

VEK_AES_ENTRY void aesCbcDecryptInstructions(const AesDecryptionKeys& keys, uint8_t chain[16],
                                             uint8_t* data, size_t blocks) {
  const int rounds = keys.rounds;
  __m128i k[15];
  for (int round = 0; round <= rounds; round++) k[round] = load(keys.roundKey[round]);
  __m128i previous = load(chain);

  for (; blocks >= kLanes; blocks -= kLanes, data += kLanes * 16) {
    __m128i c[kLanes], x[kLanes];
    for (size_t i = 0; i < kLanes; i++) {
      c[i] = load(data + 16 * i);
      x[i] = _mm_xor_si128(c[i], k[0]);
    }
    for (int round = 1; round < rounds; round++)
      for (size_t i = 0; i < kLanes; i++) x[i] = _mm_aesdec_si128(x[i], k[round]);
    for (size_t i = 0; i < kLanes; i++) {
      x[i] = _mm_aesdeclast_si128(x[i], k[rounds]);
      store(data + 16 * i, _mm_xor_si128(x[i], previous));
      previous = c[i];
    }
  }
  for (; blocks > 0; blocks--, data += 16) {
    const __m128i c = load(data);
    __m128i x = _mm_xor_si128(c, k[0]);
    for (int round = 1; round < rounds; round++) x = _mm_aesdec_si128(x, k[round]);
    x = _mm_aesdeclast_si128(x, k[rounds]);
    store(data, _mm_xor_si128(x, previous));
    previous = c;
  }
  store(chain, previous);
}

}  // namespace vek

#endif  // VEK_X86
