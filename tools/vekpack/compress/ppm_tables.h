#pragma once
#include <array>
#include <cstdint>

namespace vek::pack {

// The constant tables of the context model. They follow from rules, so
// they are computed here rather than written out.

// Highest order a block header can name.
inline constexpr unsigned kPpmMaxOrder = 64;
// A frequency above this rescales its context.
inline constexpr unsigned kPpmMaxFrequency = 124;
// Total of a single-state context's binary interval.
inline constexpr unsigned kPpmBinaryTotalBits = 14;

// Single-state probability column for a suffix of n symbols (index n - 1).
inline constexpr std::array<uint8_t, 256> kPpmSuffixCountClass = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned n = 0; n < 256; n++) table[n] = n == 0 ? 0 : n == 1 ? 2 : n <= 10 ? 4 : 6;
  return table;
}();

// SEE row for d unmasked symbols (index d - 1): 0, 1, 2, then 3 once, 4
// twice, 5 three times, and so on.
inline constexpr std::array<uint8_t, 256> kPpmCountClass = [] {
  std::array<uint8_t, 256> table{};
  unsigned value = 3, step = 1, left = 1;
  for (unsigned n = 0; n < 256; n++) {
    if (n < 3) {
      table[n] = static_cast<uint8_t>(n);
      continue;
    }
    table[n] = static_cast<uint8_t>(value);
    if (--left == 0) {
      value++;
      left = ++step;
    }
  }
  return table;
}();
inline constexpr unsigned kPpmSeeRows = 25;

// 8 for symbols from 0x40 up, which the model treats as a second alphabet.
inline constexpr uint8_t ppmHighFlag(uint8_t symbol) { return symbol >= 0x40 ? 8 : 0; }

inline constexpr uint8_t kPpmEscapeByProbability[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
inline constexpr uint16_t kPpmInitialEscapes[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3,
                                                   0x64A1, 0x5ABC, 0x6632, 0x6051};

}  // namespace vek::pack
