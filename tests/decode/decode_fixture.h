#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "archive/packed_stream.h"
#include "decode/decoder.h"

// Feeds packed bytes to one Decoder the way an extraction run does: from an
// archive file through a PackedStream, with the output in memory. The
// decoder lives for the whole test, so entries can follow one another.
class DecodeTest : public ::testing::Test {
 protected:
  DecodeTest();
  ~DecodeTest() override;

  // Decodes one entry and returns every byte handed to the stream. `room`
  // is how much may come out beyond expectedSize (filtered blocks do).
  std::vector<uint8_t> decode(const std::vector<uint8_t>& packed, uint64_t expectedSize,
                              bool solid = false, uint32_t version = 50, size_t room = 1 << 16);

  PackedStream stream;
  Decoder decoder{stream};

 private:
  std::filesystem::path file_;
};

// The bytes that matches copy: each equals the one `distance` before it.
void appendMatch(std::vector<uint8_t>& data, uint32_t length, uint32_t distance);

// Bytes without short repeats, so that a wrong distance shows.
std::vector<uint8_t> noiseBytes(size_t count, uint32_t seed);
