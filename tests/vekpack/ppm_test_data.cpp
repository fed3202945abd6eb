/*
 * Builds byte sequences from a seed or from fixed values, so that a failing test can be repeated
 * with the same input. The seeded generators each run their own std::mt19937 and reduce its output
 * with %, so adding, removing or reordering a draw changes what follows it. The text and binary
 * ones overshoot the wanted size and are then cut to it.
 */
#include "ppm_test_data.h"

#include <algorithm>
#include <random>
#include <string>

namespace vek::pack {

std::vector<uint8_t> ppmTestText(uint32_t seed, size_t size) {
  static const char* const kWords[] = {
      "the",     "model",   "of",       "a",       "context", "and",      "escape",   "byte",    "to",
      "in",      "memory",  "is",       "range",   "coder",   "with",     "symbol",   "that",    "for",
      "order",   "block",   "header",   "state",   "suffix",  "frequency", "table",   "when",    "it",
      "decoder", "encoder", "restart",  "units",   "text",    "area",     "free",     "list",    "merge",
      "archive", "entry",   "solid",    "window",  "filter",  "stream",   "size",     "count",   "value"};
  std::mt19937 random(seed);
  std::string out;
  while (out.size() < size) {
    const unsigned words = 4 + random() % 12;
    for (unsigned w = 0; w < words; w++) {
      // Early words of the list come more often.
      const unsigned pick = random() % 45;
      // Squaring skews the draw towards the front: picks 0 to 6 give index 0, 7 gives 49 / 45 = 1,
      // and the largest, 44, gives 43, so the index stays inside the table.
      out += kWords[pick * pick / 45];
      if (random() % 17 == 0) {
        out += ' ';
        out += std::to_string(random() % 4096);
      }
      out += w + 1 < words ? (random() % 11 == 0 ? ", " : " ") : ". ";
    }
    if (random() % 5 == 0) out += "\n";
  }
  out.resize(size);
  return {out.begin(), out.end()};
}

std::vector<uint8_t> ppmTestBinary(uint32_t seed, size_t size) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out;
  uint32_t counter = random();
  while (out.size() < size) {
    const unsigned kind = random() % 4;
    const size_t length = 16 + random() % 2000;
    for (size_t i = 0; i < length; i++) {
      switch (kind) {
        case 0:
          out.push_back(static_cast<uint8_t>(counter >> (8 * (i % 4))));
          // The counter goes out low byte first and moves on by 1 to 3 only after its fourth byte,
          // so its upper bytes mostly repeat from group to group.
          if (i % 4 == 3) counter += 1 + random() % 3;
          break;
        case 1:
          // Eight-byte records: 0xE8, 0xE9, then six bytes below 16.
          out.push_back(i % 8 < 2 ? static_cast<uint8_t>(0xE8 + i % 8) : static_cast<uint8_t>(random() % 16));
          break;
        case 2:
          out.push_back(static_cast<uint8_t>(random()));
          break;
        default:
          out.push_back(0);
      }
    }
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> concatBytes(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<uint8_t> ppmTestAllByteValues() {
  std::vector<uint8_t> out;
  for (int round = 0; round < 8; round++)
    for (int value = 0; value < 256; value++) out.push_back(static_cast<uint8_t>(value));
  std::vector<uint8_t> shuffled(out.begin(), out.begin() + 256);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  return concatBytes({out, shuffled});
}

std::vector<uint8_t> ppmTestEscapeHeavy(uint8_t escape, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out;
  for (int i = 0; i < 3000; i++) {
    out.push_back(escape);
    if (random() % 2) out.push_back(static_cast<uint8_t>(random() % 7));
    // Drawn independently of the code above, so an escape can also be followed by an arbitrary
    // byte or directly by the next escape.
    if (random() % 3 == 0) out.push_back(static_cast<uint8_t>(random()));
  }
  return out;
}

}  // namespace vek::pack
