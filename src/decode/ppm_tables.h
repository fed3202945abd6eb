#pragma once
#include <cstdint>

namespace vek {

// The constant tables of the text model and its memory. All follow from
// short rules, so they are built by the compiler from those rules.
struct PpmTables {
  static constexpr uint32_t kClasses = 38;
  static constexpr uint32_t kMaxUnits = 128;

  // Unit count of each block class.
  uint8_t classUnits[kClasses];
  // For n units (index n - 1), the smallest class that holds them.
  uint8_t unitClass[kMaxUnits];
  // By a suffix's symbol count - 1: the part of a single-state context's
  // probability index that the suffix gives.
  uint8_t suffixCountClass[256];
  // By unmasked symbol count - 1: the row of the escape estimators.
  uint8_t countClass[256];
  // By symbol: 8 for the symbols above 0x3F, whose statistics differ.
  uint8_t highFlag[256];
};

constexpr PpmTables makePpmTables() {
  PpmTables t{};
  const uint8_t firstClasses[] = {1, 2, 3, 4, 6, 8, 10, 12, 15, 18, 21, 24};
  uint32_t cls = 0;
  for (uint8_t units : firstClasses) t.classUnits[cls++] = units;
  for (uint32_t units = 28; units <= PpmTables::kMaxUnits; units += 4) t.classUnits[cls++] = static_cast<uint8_t>(units);
  cls = 0;
  for (uint32_t units = 1; units <= PpmTables::kMaxUnits; units++) {
    if (t.classUnits[cls] < units) cls++;
    t.unitClass[units - 1] = static_cast<uint8_t>(cls);
  }

  for (uint32_t n = 0; n < 256; n++) t.suffixCountClass[n] = n == 0 ? 0 : n == 1 ? 2 : n <= 10 ? 4 : 6;

  // 0, 1, 2, then each value m from 3 on repeated one time more than the
  // value before it.
  uint32_t value = 3;
  uint32_t step = 1;
  uint32_t left = step;
  for (uint32_t n = 0; n < 256; n++) {
    if (n < 3) {
      t.countClass[n] = static_cast<uint8_t>(n);
      continue;
    }
    t.countClass[n] = static_cast<uint8_t>(value);
    if (--left == 0) {
      left = ++step;
      value++;
    }
  }

  for (uint32_t s = 0; s < 256; s++) t.highFlag[s] = s < 0x40 ? 0 : 8;
  return t;
}

inline constexpr PpmTables kPpmTables = makePpmTables();

// By a single-state context's probability after a miss (shifted right by
// 10): the escape estimate given to the context when it gets a second state.
inline constexpr uint8_t kPpmEscapeByProbability[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

// By the low three bits of a single-state probability's column: its start
// value before the division by the frequency index + 2.
inline constexpr uint16_t kPpmInitialEscapes[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x64A1, 0x5ABC, 0x6632, 0x6051};

}  // namespace vek
