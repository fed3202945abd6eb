#pragma once
#include <cstddef>
#include <cstdint>

namespace vek::pack {

// The forward forms of the transforms the decoder undoes on write-out.
// `fileOffset` is the position of data[0] in the entry.

// Relative call (0xE8) and, with `withJumps`, jump (0xE9) targets become
// absolute, modulo 2^24.
void forwardE8(uint8_t* data, size_t length, uint32_t fileOffset, bool withJumps);
// The same with the position taken as `position & offsetMask`: 0xFFFFFF
// above, the whole 32 bits for the older method's filter.
void forwardE8Masked(uint8_t* data, size_t length, uint32_t fileOffset, bool withJumps, uint32_t offsetMask);
// Branch-with-link targets (the 24-bit field of words whose fourth byte is
// 0xEB) become absolute, counted in words.
void forwardArm(uint8_t* data, size_t length, uint32_t fileOffset);
// Each of `channels` interleaved byte streams becomes its differences,
// stored one channel after the other.
void forwardDelta(const uint8_t* data, uint8_t* out, size_t length, unsigned channels);

// Whether the file starts like a PE or ELF image of x86 or x86-64 code.
bool looksLikeX86Executable(const uint8_t* head, size_t size);
// The same for IA-64 code.
bool looksLikeItaniumExecutable(const uint8_t* head, size_t size);

}  // namespace vek::pack
