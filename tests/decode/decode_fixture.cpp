/*
 * Runs a decoder over packed bytes held in memory, and builds expected output and repeatable noise
 * for the tests to compare with.
 */
#include "decode_fixture.h"

#include "memory_source.h"

namespace vek {

std::vector<uint8_t> DecodeTest::decode(const std::vector<uint8_t>& packed, uint64_t expectedSize,
                                        bool solid, uint32_t version, size_t room) {
  MemorySource source(packed);
  VectorSink sink;
  decoder.expectedSize = expectedSize;
  decoder.decode(source, sink, version, solid);
  EXPECT_LE(sink.bytes.size(), expectedSize + room) << "more output than the room allows";
  // A member of a local is not moved on return by itself.
  return std::move(sink.bytes);
}

void appendMatch(std::vector<uint8_t>& data, uint32_t length, uint32_t distance) {
  if (distance == 0 || distance > data.size()) {
    ADD_FAILURE() << "distance " << distance << " reaches before the data";
    return;
  }
  // The size grows with each step, so the copy can read bytes it has just written: 1 2 with length
  // 4 and distance 2 becomes 1 2 1 2 1 2.
  for (uint32_t i = 0; i < length; i++) data.push_back(data[data.size() - distance]);
}

std::vector<uint8_t> noiseBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

}  // namespace vek
