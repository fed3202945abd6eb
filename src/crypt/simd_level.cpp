/*
 * Asks CPUID during static initialization and keeps the answers in constants, so that later
 * queries are plain reads.
 */
#include "crypt/simd_level.h"

#if VEK_X86
#include <cpuid.h>
#endif

namespace vek {

namespace {

int detectSimdLevel() {
#if VEK_X86
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
  // Tested from the highest level down, so the first bit found decides: with SSSE3 and SSE2 but no
  // SSE4.1 the level is 3.
  if (ecx & (1u << 19)) return 4;
  if (ecx & (1u << 9)) return 3;
  if (edx & (1u << 26)) return 2;
  if (edx & (1u << 25)) return 1;
#endif
  return 0;
}

bool detectAesInstructions() {
#if VEK_X86
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ecx & (1u << 25)) != 0 && (edx & (1u << 26)) != 0;
#else
  return false;
#endif
}

bool detectShaInstructions() {
#if VEK_X86
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  // Kept now, because the leaf 7 query below overwrites ecx.
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  // Fails when the processor has no leaf 7.
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  // ebx holds leaf 7's flags here, while the SSSE3 flag came from leaf 1.
  return ssse3 && (ebx & (1u << 29)) != 0;
#else
  return false;
#endif
}

const bool aesInstructions = detectAesInstructions();
const bool shaInstructions = detectShaInstructions();

}  // namespace

const int simdLevel = detectSimdLevel();

bool aesInstructionsAvailable() {
  return aesInstructions;
}

bool shaInstructionsAvailable() {
  return shaInstructions;
}

}  // namespace vek
