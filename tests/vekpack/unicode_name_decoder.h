#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// The tests' own reader of the compact Unicode name encoding of the older
// block format, written from the format's description and not from the
// writer's encoder.
struct DecodedName {
  std::u16string name;
  bool complete = true;  // every code had its bytes, no flag byte was left over
  int codeUses[4] = {};     // how often each 2-bit code appeared
  int runsWithOffset = 0;   // code 3 with bit 7 of L set and K not 0
};

DecodedName decodeUnicodeName(const std::string& narrow, const uint8_t* encoded, size_t size);

}  // namespace vek
