#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Lookup tables for the table path and the key schedule, computed on first
// use from the field arithmetic rather than written out as constants.
// Words hold a column with row 0 in the low byte.
struct AesTables {
  uint8_t sbox[256];
  uint8_t inverseSbox[256];
  // inverseRound[0][x] is the column InvMixColumns makes of InvSubBytes(x)
  // in row 0 with zeros elsewhere; table i is that for row i, which is the
  // same column rotated by i bytes.
  uint32_t inverseRound[4][256];
};

// Thread-safe; the tables are built once.
const AesTables& aesTables();

// The encryption key schedule (FIPS-197 KeyExpansion), one column a word,
// of a 128-, 192- or 256-bit key; yields the number of rounds, 0 for
// another key size.
inline constexpr int kAesMaxScheduleWords = 60;
int expandAesKey(const uint8_t* key, size_t keyBits, uint32_t words[kAesMaxScheduleWords]);

// InvMixColumns of one column.
uint32_t aesInverseMixColumn(uint32_t column);

inline uint32_t aesLoadColumn(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void aesStoreColumn(uint8_t* p, uint32_t column) {
  for (int row = 0; row < 4; row++) p[row] = static_cast<uint8_t>(column >> (8 * row));
}

}  // namespace vek
