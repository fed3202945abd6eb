#pragma once
#include <cstdint>

#include "base/grow_array.h"

enum FilterKind : uint8_t {
  KindDelta = 0,
  KindE8 = 1,
  KindE8E9 = 2,
  KindArm = 3,
  // Kinds 4 to 7 are accepted; their blocks produce no output.
  KindDone = 8,  // applied; removed from the queue at the end of the write-out
};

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

// Undoes the compressor's preprocessing of one block. `fileOffset` is the
// low 32 bits of the block's position in the entry's output. Returns the
// result: `data` transformed in place, or `deltaOutput`; null for the kinds
// whose block is dropped.
uint8_t* applyFilter50(uint8_t* data, uint32_t length, const FilterRecord& record,
                       uint32_t fileOffset, GrowArray<uint8_t>& deltaOutput);
