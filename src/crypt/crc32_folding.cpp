// CRC-32 by folding: the data is treated as one long polynomial, and blocks
// of it are moved forward by multiplying them with x^n mod P, so that the
// register-by-byte chain of the table method becomes independent carry-less
// multiplications that the processor overlaps. Four 16-byte lanes are
// folded over 64 bytes per step, then merged into one 16-byte remainder
// whose CRC (and that of the bytes after it) the table method finishes.
//
// Bit order. In the reflected CRC the first bit of the data is the highest
// power, and within a byte the lowest bit comes first. So 16 bytes loaded
// into a vector register put the coefficient of x^(127-i) in bit i; the
// register's low 64 bits hold the upper half of the block's polynomial.
// The carry-less product of two such 64-bit halves (bit j holding x^(63-j))
// puts x^(126-k) in bit k: read as a 128-bit block, that is the product
// times x. Each multiplier is therefore x^(n-1) mod P, which also keeps it
// within 32 bits, stored in the top half of a 64-bit lane.
#include <cpuid.h>
#include <emmintrin.h>
#include <xmmintrin.h>
#include <wmmintrin.h>

#include "crypt/crc32.h"

namespace vek {

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;
// The four lanes start from 64 bytes; shorter data goes to the table method.
constexpr size_t kFoldingMinimum = 64;

// x^n mod P in the reflected form, bit i holding the coefficient of
// x^(31-i). Multiplying by x is one step of the CRC shift register.
uint32_t xPowerModP(unsigned n) {
  uint32_t r = 0x80000000;  // x^0
  for (; n > 0; n--) r = (r >> 1) ^ ((r & 1) ? kPolynomial : 0);
  return r;
}

struct FoldingSetup {
  // Multipliers that move a 16-byte block forward by `distance` bits: the
  // low lane for the block's upper half (x^(distance+64)), the high lane for
  // its lower half (x^distance).
  static void setMultipliers(uint64_t lanes[2], unsigned distance) {
    lanes[0] = uint64_t(xPowerModP(distance + 64 - 1)) << 32;
    lanes[1] = uint64_t(xPowerModP(distance - 1)) << 32;
  }

  static bool processorCanFold() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (ecx & bit_PCLMUL) != 0 && (edx & bit_SSE2) != 0;
  }

  FoldingSetup() {
    setMultipliers(by512, 512);
    setMultipliers(by128, 128);
    available = processorCanFold();
  }

  alignas(16) uint64_t by512[2];
  alignas(16) uint64_t by128[2];
  bool available;
};
const FoldingSetup folding;

#define VEK_FOLDING_TARGET __attribute__((target("sse2,pclmul")))

VEK_FOLDING_TARGET inline __m128i load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// On inputs larger than the cache, memory rather than the multiplications
// limits the speed; asking for data well ahead keeps the lanes fed. A
// prefetch never faults, so reaching past the end of the data is harmless;
// the address is formed as an integer for that reason.
VEK_FOLDING_TARGET inline void prefetchAhead(const uint8_t* p) {
  constexpr uintptr_t kDistance = 1024;
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + kDistance), _MM_HINT_T0);
}

// state * x^distance + next, reduced to 128 bits (not yet mod P).
VEK_FOLDING_TARGET inline __m128i fold(__m128i state, __m128i multipliers, __m128i next) {
  const __m128i upper = _mm_clmulepi64_si128(state, multipliers, 0x00);
  const __m128i lower = _mm_clmulepi64_si128(state, multipliers, 0x11);
  return _mm_xor_si128(_mm_xor_si128(upper, lower), next);
}

}  // namespace

bool crc32FoldingAvailable() {
  return folding.available;
}

VEK_FOLDING_TARGET uint32_t crc32UpdateFolding(uint32_t crc, const void* data, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (length < kFoldingMinimum) return crc32UpdateSlicing(crc, p, length);

  const __m128i by512 = _mm_load_si128(reinterpret_cast<const __m128i*>(folding.by512));
  const __m128i by128 = _mm_load_si128(reinterpret_cast<const __m128i*>(folding.by128));
  // The incoming register is the remainder of all data before; adding it to
  // the first 32 bits continues that chain.
  __m128i lane0 = _mm_xor_si128(load16(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i lane1 = load16(p + 16);
  __m128i lane2 = load16(p + 32);
  __m128i lane3 = load16(p + 48);
  p += 64;
  length -= 64;
  for (; length >= 64; p += 64, length -= 64) {
    prefetchAhead(p);
    lane0 = fold(lane0, by512, load16(p));
    lane1 = fold(lane1, by512, load16(p + 16));
    lane2 = fold(lane2, by512, load16(p + 32));
    lane3 = fold(lane3, by512, load16(p + 48));
  }
  __m128i state = fold(lane0, by128, lane1);
  state = fold(state, by128, lane2);
  state = fold(state, by128, lane3);
  for (; length >= 16; p += 16, length -= 16) state = fold(state, by128, load16(p));

  // The 16 folded bytes have the same remainder as all data so far, so the
  // CRC of them from a zero register is the CRC of that data.
  alignas(16) uint8_t remainder[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(remainder), state);
  crc = crc32UpdateSlicing(0, remainder, sizeof remainder);
  return crc32UpdateSlicing(crc, p, length);
}

}  // namespace vek
