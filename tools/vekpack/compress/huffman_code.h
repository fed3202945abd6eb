#pragma once
#include <cstdint>
#include <vector>

namespace vek::pack {

// Code lengths of an optimal prefix code whose lengths do not exceed
// maxBits (package-merge). Symbols of frequency 0 get length 0. With two or
// more used symbols the Kraft sum is exactly 1; a single used symbol gets
// length 1.
std::vector<uint8_t> limitedCodeLengths(const std::vector<uint32_t>& frequencies, unsigned maxBits);

// Canonical codes for the lengths: shorter codes first, and within a length
// in symbol order; the decoder assigns them the same way.
std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& lengths);

}  // namespace vek::pack
