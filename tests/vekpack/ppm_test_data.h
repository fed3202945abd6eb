#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vek::pack {

// Inputs for the context-model tests, the same on every run.

// English-like text: words of varied length and frequency, punctuation,
// numbers and line breaks.
std::vector<uint8_t> ppmTestText(uint32_t seed, size_t size);
// Binary data: counters, small records with varying fields, noise and zero
// runs, in stretches.
std::vector<uint8_t> ppmTestBinary(uint32_t seed, size_t size);
// Every byte value in order several times, then in a random order.
std::vector<uint8_t> ppmTestAllByteValues();
// Data thick with the escape byte, also followed by each of the codes the
// decoder gives a meaning to.
std::vector<uint8_t> ppmTestEscapeHeavy(uint8_t escape, uint32_t seed);
std::vector<uint8_t> concatBytes(std::initializer_list<std::vector<uint8_t>> parts);

}  // namespace vek::pack
