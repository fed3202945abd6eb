#include "crypt/blake2s_compress.h"

#if VEK_X86
#include <emmintrin.h>

#include <cstring>

#include "crypt/blake2s_sigma.h"

namespace vek {

// The 32-bit build's baseline has no SSE2, so only these functions may use
// it; they run only when simdLevel says the processor has it.
#define VEK_SSE2_INLINE __attribute__((target("sse2"), always_inline)) inline
#if defined(__i386__)
// 32-bit Windows promises only 4-byte stack alignment (threads made by
// CreateThread start that way); vector spills need 16.
#define VEK_SSE2_ENTRY __attribute__((target("sse2"), force_align_arg_pointer))
#else
#define VEK_SSE2_ENTRY __attribute__((target("sse2")))
#endif

namespace {

template <int n>
VEK_SSE2_INLINE __m128i rotr(__m128i x) {
  return _mm_or_si128(_mm_srli_epi32(x, n), _mm_slli_epi32(x, 32 - n));
}

// The four G functions of one column or diagonal step, one per lane.
VEK_SSE2_INLINE void mixLanes(__m128i& a, __m128i& b, __m128i& c, __m128i& d,
                              __m128i x, __m128i y) {
  a = _mm_add_epi32(_mm_add_epi32(a, b), x);
  d = rotr<16>(_mm_xor_si128(d, a));
  c = _mm_add_epi32(c, d);
  b = rotr<12>(_mm_xor_si128(b, c));
  a = _mm_add_epi32(_mm_add_epi32(a, b), y);
  d = rotr<8>(_mm_xor_si128(d, a));
  c = _mm_add_epi32(c, d);
  b = rotr<7>(_mm_xor_si128(b, c));
}

VEK_SSE2_INLINE __m128i loadWords(const uint32_t* words) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
}

VEK_SSE2_INLINE void storeWords(uint32_t* words, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words), value);
}

}  // namespace

VEK_SSE2_ENTRY void blake2sCompressSse2(Blake2sChain& chain, const uint8_t* block) {
  uint32_t m[16];
  std::memcpy(m, block, sizeof(m));  // x86 is little-endian
  const __m128i h0 = loadWords(&chain.h[0]);
  const __m128i h1 = loadWords(&chain.h[4]);
  __m128i row1 = h0;
  __m128i row2 = h1;
  __m128i row3 = loadWords(&kBlake2sIv[0]);
  __m128i row4 = _mm_xor_si128(
      loadWords(&kBlake2sIv[4]),
      _mm_setr_epi32(chain.t[0], chain.t[1], chain.f[0], chain.f[1]));
  // Unrolled so that the message word order becomes constant offsets.
#pragma GCC unroll 10
  for (int r = 0; r < 10; r++) {
    const uint8_t* s = kBlake2sSigma[r];
    mixLanes(row1, row2, row3, row4,
             _mm_setr_epi32(m[s[0]], m[s[2]], m[s[4]], m[s[6]]),
             _mm_setr_epi32(m[s[1]], m[s[3]], m[s[5]], m[s[7]]));
    // Rotate rows 2 to 4 so that the diagonals line up as columns.
    row2 = _mm_shuffle_epi32(row2, _MM_SHUFFLE(0, 3, 2, 1));
    row3 = _mm_shuffle_epi32(row3, _MM_SHUFFLE(1, 0, 3, 2));
    row4 = _mm_shuffle_epi32(row4, _MM_SHUFFLE(2, 1, 0, 3));
    mixLanes(row1, row2, row3, row4,
             _mm_setr_epi32(m[s[8]], m[s[10]], m[s[12]], m[s[14]]),
             _mm_setr_epi32(m[s[9]], m[s[11]], m[s[13]], m[s[15]]));
    row2 = _mm_shuffle_epi32(row2, _MM_SHUFFLE(2, 1, 0, 3));
    row3 = _mm_shuffle_epi32(row3, _MM_SHUFFLE(1, 0, 3, 2));
    row4 = _mm_shuffle_epi32(row4, _MM_SHUFFLE(0, 3, 2, 1));
  }
  storeWords(&chain.h[0], _mm_xor_si128(h0, _mm_xor_si128(row1, row3)));
  storeWords(&chain.h[4], _mm_xor_si128(h1, _mm_xor_si128(row2, row4)));
}

}  // namespace vek

#endif  // VEK_X86
