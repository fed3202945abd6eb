// The instruction path. SHA256RNDS2 does two rounds on the state split as
// {A, B, E, F} and {C, D, G, H}; after them the second half is the old first
// half, so the two registers trade places every two rounds. SHA256MSG1 and
// SHA256MSG2 extend the message schedule four words at a time.
#include "crypt/sha256_compress.h"

#if VEK_X86
#include <immintrin.h>

#include "crypt/sha256_constants.h"

namespace vek {

// Only these functions may use the instructions; the 32-bit build's
// baseline has not even SSE2. They run only when shaInstructionsAvailable().
#define VEK_SHA_INLINE __attribute__((target("sha,ssse3"), always_inline)) inline
#if defined(__i386__)
// 32-bit Windows promises only 4-byte stack alignment (threads made by
// CreateThread start that way); vector spills need 16.
#define VEK_SHA_ENTRY __attribute__((target("sha,ssse3"), force_align_arg_pointer))
#else
#define VEK_SHA_ENTRY __attribute__((target("sha,ssse3")))
#endif

namespace {

// The state in the instructions' layout: lanes 3..0 hold A, B, E, F and
// C, D, G, H.
struct SplitState {
  __m128i abef;
  __m128i cdgh;
};

VEK_SHA_INLINE SplitState loadState(const uint32_t state[8]) {
  const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  const __m128i hgfe =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  return {_mm_unpackhi_epi64(hgfe, dcba), _mm_unpacklo_epi64(hgfe, dcba)};
}

VEK_SHA_INLINE void storeState(uint32_t state[8], SplitState s) {
  const __m128i dcba = _mm_unpackhi_epi64(s.cdgh, s.abef);
  const __m128i hgfe = _mm_unpacklo_epi64(s.cdgh, s.abef);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(dcba, 0x1B));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_shuffle_epi32(hgfe, 0x1B));
}

// Four rounds with message words w (lane 0 first).
VEK_SHA_INLINE void fourRounds(SplitState& s, __m128i w, int round) {
  __m128i wk = _mm_add_epi32(w, _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + round)));
  __m128i previous = s.abef;
  s.abef = _mm_sha256rnds2_epu32(s.cdgh, s.abef, wk);
  s.cdgh = previous;
  wk = _mm_shuffle_epi32(wk, 0x0E);  // the upper two words to the bottom
  previous = s.abef;
  s.abef = _mm_sha256rnds2_epu32(s.cdgh, s.abef, wk);
  s.cdgh = previous;
}

// Schedule words t..t+3 from the sixteen before them, held as four groups
// of four, oldest first: W[t-16] + s0(W[t-15]) by MSG1, plus W[t-7], then
// s1(W[t-2]) by MSG2.
VEK_SHA_INLINE __m128i nextWords(__m128i w0, __m128i w1, __m128i w2, __m128i w3) {
  const __m128i partial = _mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4));
  return _mm_sha256msg2_epu32(partial, w3);
}

// All 64 rounds; w holds message words 0..15 and is overwritten.
VEK_SHA_INLINE void compress(SplitState& s, __m128i w[4]) {
  const SplitState start = s;
#pragma GCC unroll 16
  for (int group = 0; group < 16; group++) {
    if (group >= 4)
      w[group % 4] = nextWords(w[group % 4], w[(group + 1) % 4], w[(group + 2) % 4], w[(group + 3) % 4]);
    fourRounds(s, w[group % 4], 4 * group);
  }
  s.abef = _mm_add_epi32(s.abef, start.abef);
  s.cdgh = _mm_add_epi32(s.cdgh, start.cdgh);
}

}  // namespace

VEK_SHA_ENTRY void sha256CompressBlocksInstructions(uint32_t state[8], const uint8_t* data,
                                                    size_t blocks) {
  // Swaps the bytes of each word: the message is big-endian.
  const __m128i byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  SplitState s = loadState(state);
  for (; blocks > 0; blocks--, data += 64) {
    __m128i w[4];
    for (int i = 0; i < 4; i++)
      w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
    compress(s, w);
  }
  storeState(state, s);
}

VEK_SHA_ENTRY void sha256CompressWordsInstructions(uint32_t state[8], const uint32_t words[16]) {
  SplitState s = loadState(state);
  __m128i w[4];
  for (int i = 0; i < 4; i++) w[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * i));
  compress(s, w);
  storeState(state, s);
}

}  // namespace vek

#endif  // VEK_X86
