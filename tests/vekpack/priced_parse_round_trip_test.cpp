// The thorough level's priced parse through the module's own decoder, on
// the shapes where a parse goes wrong first: repeated distances, the far
// end of the window, lengths at the format's limit, noise and tiny files.
#include <gtest/gtest.h>

#include "round_trip_fixture.h"
#include "scratch_folder.h"

namespace vek::pack {

namespace {

class PricedParseRoundTrip : public RoundTripTest {};

// Fixed-size records that differ in a few bytes each.
std::string records(size_t count, uint32_t seed) {
  const std::string noise = patternBytes(count * 4 + 28, seed);
  std::string data;
  for (size_t i = 0; i < count; i++) data += noise.substr(0, 12) + noise.substr(28 + 4 * i, 4) + noise.substr(12, 16);
  return data;
}

TEST_F(PricedParseRoundTrip, EdgeShapesDecodeToTheSameBytes) {
  const uint32_t window = 128u << 10;
  const std::string block = patternBytes(3000, 11);
  put("a-records.bin", records(5000, 7));
  // Copies at the oldest distance the window keeps and one beyond it.
  put("b-window-end.bin", block + patternBytes(window - 1 - block.size(), 12) + block);
  put("c-beyond.bin", block + patternBytes(window - block.size(), 13) + block);
  put("d-run.bin", std::string(1u << 20, '\0') + "tail");
  put("e-noise.bin", patternBytes(70000, 5) + std::string(5000, 'q') + patternBytes(70000, 6));
  put("f-prose.txt", textLike(400000, 4));
  put("g-tiny", "ab");
  put("h-three", "aaa");
  expectAllBack(packAndUnpack({"-m5", "--dict", "128K", "--solid"}));
  expectAllBack(packAndUnpack({"-m5", "--dict", "128K"}));
}

TEST_F(PricedParseRoundTrip, FilteredBlocksKeepTheirBounds) {
  // Matches must not run across a filter block's end.
  put("program", elfLike(600000));
  put("sound.raw", audioLike(100000));
  expectAllBack(packAndUnpack({"-m5", "--solid"}));
  expectAllBack(packAndUnpack({"-m5", "--filter", "delta:4"}));
}

}  // namespace

}  // namespace vek::pack
