#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "decode/decoder.h"

namespace vek {

// Feeds packed bytes to one Decoder from memory, with the output in memory.
// The decoder lives for the whole test, so entries can follow one another.
class DecodeTest : public ::testing::Test {
 protected:
  // Decodes one entry and returns every byte handed out. `room` is how much
  // may come out beyond expectedSize (filtered blocks do).
  std::vector<uint8_t> decode(const std::vector<uint8_t>& packed, uint64_t expectedSize,
                              bool solid = false, uint32_t version = 50, size_t room = 1 << 16);

  Decoder decoder;
};

// The bytes that matches copy: each equals the one `distance` before it.
void appendMatch(std::vector<uint8_t>& data, uint32_t length, uint32_t distance);

// Bytes without short repeats, so that a wrong distance shows.
std::vector<uint8_t> noiseBytes(size_t count, uint32_t seed);

}  // namespace vek
