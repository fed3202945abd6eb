#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "decode_fixture.h"
#include "stream29.h"

namespace vek {

// Writes a method-2.9 stream and beside it the bytes it must decode to,
// keeping the repeated distances and the last length the way the decoder
// must. For a solid run the same script goes on from entry to entry.
struct Script29 {
  Stream29 stream;
  std::vector<uint8_t> want;
  uint32_t rep[4] = {};
  uint32_t lastLength = 0;

  void literals(const std::vector<uint8_t>& bytes) {
    stream.literals(bytes);
    want.insert(want.end(), bytes.begin(), bytes.end());
  }
  void match(uint32_t length, uint32_t distance, LowBits low = LowBits::Code) {
    stream.match(length, distance, low);
    newDistance(length, distance);
  }
  void shortMatch(uint32_t distance) {
    stream.shortMatch(distance);
    newDistance(2, distance);
  }
  void repMatch(uint32_t index, uint32_t length) {
    stream.repMatch(index, length);
    const uint32_t distance = rep[index];
    for (uint32_t i = index; i > 0; i--) rep[i] = rep[i - 1];
    rep[0] = distance;
    lastLength = length;
    appendMatch(want, length, distance);
  }
  void repeatLast() {
    stream.repeatLast();
    if (lastLength != 0) appendMatch(want, lastLength, rep[0]);
  }
  // Grows the output to at least `size` bytes with long matches at `distance`.
  void fillTo(size_t size, uint32_t distance) {
    if (distance > want.size()) {
      ADD_FAILURE() << "distance " << distance << " reaches before the data";
      return;
    }
    while (want.size() < size) match(longestMatch(distance), distance);
  }
  // The stored length is at most 258; far matches get up to 2 more.
  static uint32_t longestMatch(uint32_t distance) {
    return 258 + (distance >= 0x2000) + (distance >= 0x40000);
  }
  // The bytes of the entry that starts after `before` bytes of the run.
  std::vector<uint8_t> since(size_t before) const {
    return std::vector<uint8_t>(want.begin() + static_cast<ptrdiff_t>(before), want.end());
  }

 private:
  void newDistance(uint32_t length, uint32_t distance) {
    rep[3] = rep[2];
    rep[2] = rep[1];
    rep[1] = rep[0];
    rep[0] = distance;
    lastLength = length;
    appendMatch(want, length, distance);
  }
};

}  // namespace vek
