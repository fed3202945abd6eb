#pragma once
#include <cstdint>

#include "base/grow_array.h"
#include "decode/bit_reader.h"
#include "format/filter_kind.h"

namespace vek {

// A queued record already applied, removed from the queue at the end of the
// write-out; no 3-bit kind is 8. Kinds 4 to 7 are accepted; their blocks
// produce no output.
inline constexpr uint8_t KindDone = 8;

// One filter the stream asked for: the decoded block at blockStart (a window
// position once queued) of blockLength bytes is transformed on its way out.
struct FilterRecord {
  uint32_t blockStart;
  uint32_t blockLength;
  uint8_t kind;
  uint8_t channels;  // KindDelta only: 1 to 32
  // The block starts in the window's next pass: its start position is still
  // occupied by data that has not been written out.
  bool nextWindow;
};

// Reads the record that follows main symbol 256, at most 16 bytes, with
// its start still relative to the current write position.
void readFilterRecord50(BitReader& input, FilterRecord& record);

// Undoes the compressor's preprocessing of one block. `fileOffset` is the
// low 32 bits of the block's position in the entry's output. Returns the
// result: `data` transformed in place, or `deltaOutput`; null for the kinds
// whose block is dropped.
uint8_t* applyFilter50(uint8_t* data, uint32_t length, const FilterRecord& record,
                       uint32_t fileOffset, GrowArray<uint8_t>& deltaOutput);

}  // namespace vek
