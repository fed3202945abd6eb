#pragma once

namespace vek {

// The processor's vector instruction level, found once before main with
// CPUID: 4 SSE4.1, 3 SSSE3, 2 SSE2, 1 SSE, 0 none (and on processors that are
// not x86). Code that runs before it is set reads 0 and takes the portable
// paths, which give the same results.
extern const int simdLevel;

// True when the processor has the AES round instructions (and SSE2, which
// they work on); false before main and on processors that are not x86.
bool aesInstructionsAvailable();

// True when the processor has the SHA-256 instructions (and SSSE3, whose
// shuffles feed them); false before main and on processors that are not x86.
bool shaInstructionsAvailable();

#if defined(__i386__) || defined(__x86_64__)
#define VEK_X86 1
#else
#define VEK_X86 0
#endif

}  // namespace vek
