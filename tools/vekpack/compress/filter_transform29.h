#pragma once
#include <cstddef>
#include <cstdint>

namespace vek::pack {

// The forward forms of the method-2.9 standard filters, each the exact
// inverse of what the decoder runs on write-out. `fileOffset` is the
// position of data[0] in the entry. forwardDelta of the 5.0 transforms
// serves the 2.9 delta filter unchanged.

// Relative call (0xE8) and, with `withJumps`, jump (0xE9) targets become
// absolute. Unlike 5.0 the offset is not reduced modulo 2^24, and the
// mapping can be inverted only while fileOffset + length stays below 2^31.
void forwardE8Std29(uint8_t* data, size_t length, uint32_t fileOffset, bool withJumps);
// The 20-bit targets of relative branches in 16-byte instruction bundles
// become absolute, counted in bundles.
void forwardItanium29(uint8_t* data, size_t length, uint32_t fileOffset);
// Pixels of 3 bytes, `width` bytes to a row: green goes unchanged, red and
// blue (at `redPos` in each pixel group) become differences to green; then
// each channel becomes its residuals from a neighbour prediction, stored
// one channel after the other in `out`.
void forwardRgb29(const uint8_t* data, uint8_t* out, size_t length, uint32_t width, uint32_t redPos);
// Each of `channels` interleaved 8-bit sample streams becomes its residuals
// from an adaptive linear prediction, stored one channel after the other.
void forwardAudio29(const uint8_t* data, uint8_t* out, size_t length, unsigned channels);

}  // namespace vek::pack
