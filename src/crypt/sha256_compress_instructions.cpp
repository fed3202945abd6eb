// The instruction path. SHA256RNDS2 does two rounds on the state split as
// {A, B, E, F} and {C, D, G, H}; after them the second half is the old first
// half, so the two registers trade places every two rounds. SHA256MSG1 and
// SHA256MSG2 extend the message schedule four words at a time. PBKDF2's
// HMAC loop has its own function so that its values never leave registers
// between tags.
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

VEK_SHA_INLINE SplitState splitState(__m128i abcd, __m128i efgh) {
  const __m128i dcba = _mm_shuffle_epi32(abcd, 0x1B);
  const __m128i hgfe = _mm_shuffle_epi32(efgh, 0x1B);
  return {_mm_unpackhi_epi64(hgfe, dcba), _mm_unpacklo_epi64(hgfe, dcba)};
}

// Back to words in order: A..D and E..H, lane 0 first.
VEK_SHA_INLINE void joinState(SplitState s, __m128i& abcd, __m128i& efgh) {
  abcd = _mm_shuffle_epi32(_mm_unpackhi_epi64(s.cdgh, s.abef), 0x1B);
  efgh = _mm_shuffle_epi32(_mm_unpacklo_epi64(s.cdgh, s.abef), 0x1B);
}

VEK_SHA_INLINE __m128i load(const uint32_t* words) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
}

VEK_SHA_INLINE void store(uint32_t* words, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words), value);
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

// One hash of the HMAC on a 32-byte value held as words 0..3 and 4..7 (as
// they come in the message), which the digest replaces in the same form.
VEK_SHA_INLINE void hashValue(SplitState s, __m128i padding0, __m128i padding1, __m128i& words0,
                              __m128i& words1) {
  __m128i w[4] = {words0, words1, padding0, padding1};
  compress(s, w);
  joinState(s, words0, words1);
}

}  // namespace

VEK_SHA_ENTRY void sha256CompressBlocksInstructions(uint32_t state[8], const uint8_t* data,
                                                    size_t blocks) {
  // Swaps the bytes of each word: the message is big-endian.
  const __m128i byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  SplitState s = splitState(load(state), load(state + 4));
  for (; blocks > 0; blocks--, data += 64) {
    __m128i w[4];
    for (int i = 0; i < 4; i++)
      w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
    compress(s, w);
  }
  __m128i abcd, efgh;
  joinState(s, abcd, efgh);
  store(state, abcd);
  store(state + 4, efgh);
}

VEK_SHA_ENTRY void sha256IterateHmacInstructions(const uint32_t innerState[8],
                                                 const uint32_t outerState[8], uint32_t last[8],
                                                 uint32_t sum[8], uint32_t count) {
  const SplitState inner = splitState(load(innerState), load(innerState + 4));
  const SplitState outer = splitState(load(outerState), load(outerState + 4));
  // Words 8..15 of both blocks: the padding of a 96-byte message (the
  // padded key came first).
  const __m128i padding0 = _mm_set_epi32(0, 0, 0, int(0x80000000u));
  const __m128i padding1 = _mm_set_epi32(96 * 8, 0, 0, 0);
  __m128i u0 = load(last), u1 = load(last + 4);
  __m128i t0 = load(sum), t1 = load(sum + 4);
  for (uint32_t n = 0; n < count; n++) {
    hashValue(inner, padding0, padding1, u0, u1);
    hashValue(outer, padding0, padding1, u0, u1);
    t0 = _mm_xor_si128(t0, u0);
    t1 = _mm_xor_si128(t1, u1);
  }
  store(last, u0);
  store(last + 4, u1);
  store(sum, t0);
  store(sum + 4, t1);
}

}  // namespace vek

#endif  // VEK_X86
