#pragma once
#include <cstdint>

#include "decode/bit_reader.h"
#include "format/filter_program29.h"

namespace vek {

// The memory that method-2.9 filters run in: the block from offset 0, the
// global data at kFilterGlobal. A few spare bytes follow for word loads at
// the end.
inline constexpr uint32_t kFilterMemorySize = 0x40000;
inline constexpr uint32_t kFilterMemoryAllocation = kFilterMemorySize + 4;
inline constexpr uint32_t kFilterMemoryMask = kFilterMemorySize - 1;
inline constexpr uint32_t kFilterGlobal = 0x3C000;
inline constexpr uint32_t kFilterGlobalSize = 0x2000;
// The fixed part of a call's global data; what the stream adds follows it.
inline constexpr uint32_t kFilterFixedGlobal = 64;
inline constexpr uint32_t kMaxFilterExtraGlobal = kFilterGlobalSize - kFilterFixedGlobal;

// Offsets in the fixed global data.
inline constexpr uint32_t kGlobalBlockLength = 0x1C;
inline constexpr uint32_t kGlobalResultOffset = 0x20;
inline constexpr uint32_t kGlobalProducedLow = 0x24;
inline constexpr uint32_t kGlobalProducedHigh = 0x28;
inline constexpr uint32_t kGlobalExecCount = 0x2C;
inline constexpr uint32_t kGlobalKeepCount = 0x30;

// Global bytes past the fixed 64, owned by whoever holds them and released
// with releaseExtraGlobal.
struct ExtraGlobal29 {
  uint8_t* bytes;
  uint32_t size;
};

// A filter program the stream sent once and may invoke again by number.
struct FilterDef29 {
  FilterKind29 kind;
  uint32_t execCount;
  uint32_t oldLength;    // block length of the last call that gave one
  ExtraGlobal29 carried;  // what the last run asked to keep
};

// One pending invocation of a definition on a block of the window.
struct FilterCall29 {
  bool used;  // false: a free slot
  bool nextWindow;
  FilterKind29 kind;
  uint32_t blockStart;
  uint32_t blockLength;
  uint32_t execCount;
  uint32_t parent;  // definition number
  uint32_t registers[7];
  ExtraGlobal29 extra;
};

// The variable-length numbers of filter code: 4, 8, 16 or 32 bits behind a
// two-bit tag, and 0xFFFFFF00 plus 8 bits for small negative values.
uint32_t readFilterNumber(BitReader& reader);

// The standard kind of a program, or StdNone.
FilterKind29 prepareFilterProgram29(const uint8_t* code, uint32_t length);

// Runs a standard transform on `memory` (kFilterMemoryAllocation bytes)
// with the registers R0 to R6; results land where the global data at
// kFilterGlobal says.
void runStandardFilter29(FilterKind29 kind, uint8_t* memory, const uint32_t registers[7]);

// Makes `extra` at least `size` bytes long; it never shrinks.
void growExtraGlobal(ExtraGlobal29& extra, uint32_t size);
// Makes `target` at least `size` bytes and copies `size` bytes into it.
void copyExtraGlobal(ExtraGlobal29& target, const uint8_t* source, uint32_t size);
void releaseExtraGlobal(ExtraGlobal29& extra);

}  // namespace vek
