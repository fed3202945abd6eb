#pragma once
#include <cstdint>
#include <vector>

#include "bit_writer.h"
#include "filter_code_writer.h"
#include "stream50.h"

namespace vek {

// Code lengths of the four LZ tables of a table set, and of the alphabet
// they are sent in.
struct Tables29 {
  std::vector<uint8_t> main = std::vector<uint8_t>(299, 9);
  std::vector<uint8_t> dist = std::vector<uint8_t>(60, 6);
  std::vector<uint8_t> lowDist = std::vector<uint8_t>(17, 5);
  std::vector<uint8_t> repLen = std::vector<uint8_t>(28, 5);
  // Of the code-length alphabet (0-15 length changes, 16-19 runs).
  std::vector<uint8_t> bitLen = std::vector<uint8_t>(20, 5);
};

// How the low four bits of a long distance are sent.
enum class LowBits {
  Code,    // a low-distance symbol, or nothing while a repeat lasts
  Repeat,  // symbol 16: the last low bits, for this and the next 15 distances
};

// Builds the LZ side of a method-2.9 stream by hand from symbols chosen by
// the test. Matches are given by their final length and distance; the
// writer works out slots, extra bits, the distance bonus and the low-bit
// repeats the way the decoder will read them. The tables, the previous
// lengths and the low-bit state carry over from entry to entry, as in a
// solid stream.
class Stream29 {
 public:
  // A table set at the next byte boundary. Fresh, the lengths are sent as
  // they are; with `delta` as changes to the previous set's lengths. The
  // prefix codes go first, as they are (to test unusual sequences).
  void tables(const Tables29& tables = Tables29(), bool delta = false,
              const std::vector<LengthCode>& prefix = {});

  void literal(uint8_t value);
  void literals(const std::vector<uint8_t>& values);
  // A new match: 3 to 258 bytes, plus 1 from distance 0x2000 and 2 from
  // 0x40000 on; distances 1 to 4 MiB.
  void match(uint32_t length, uint32_t distance, LowBits low = LowBits::Code);
  // The distance part of a new match, after its main symbol and length bits.
  void distance(uint32_t distance, LowBits low = LowBits::Code);
  // Two bytes at a distance of 1 to 256.
  void shortMatch(uint32_t distance);
  // A match at repDist[index], 2 to 257 bytes.
  void repMatch(uint32_t index, uint32_t length);
  void repeatLast();
  // Main symbol 257 with the code's first byte and length fields.
  void filter(const FilterCode& code);
  void filterRaw(uint8_t flags, const std::vector<uint8_t>& code);
  // Main symbol 256 and what follows it: new tables within the entry
  // (send them next), or the end of the entry with or without new tables
  // for the next one.
  enum class BlockEnd { NewTables, EntryEnds, EntryEndsNewTables };
  void endOfBlock(BlockEnd end);
  void mainSymbol(uint32_t symbol);
  // Bytes of a PPMd block (its header first) at the next byte boundary,
  // where the decoder looks for a table set.
  void ppmBytes(const std::vector<uint8_t>& bytes);
  BitWriter& bits() { return bits_; }

  // The entry's bytes so far; the next entry's start afresh, with the
  // tables and state kept.
  std::vector<uint8_t> takeEntry();

 private:
  void lengths(const std::vector<uint8_t>& all, const CodeBook& codes, const std::vector<uint8_t>& bitLen);

  BitWriter bits_;
  std::vector<uint8_t> old_ = std::vector<uint8_t>(404, 0);
  CodeBook main_{Tables29().main};
  CodeBook dist_{Tables29().dist};
  CodeBook lowDist_{Tables29().lowDist};
  CodeBook repLen_{Tables29().repLen};
  uint32_t prevLow_ = 0;
  uint32_t lowRepeat_ = 0;
};

}  // namespace vek
