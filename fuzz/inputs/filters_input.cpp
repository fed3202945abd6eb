// Runs the filters on their own, away from the streams that queue them, so
// that every length, offset and parameter a stream can name meets them.
// The first byte picks the method: even for 5.0, odd for 2.9.
//
// 5.0: kind (low three bits, the record's field), channels, four bytes of
// file offset, then the block.
// 2.9: two bytes of program length, the program (recognised or not), a kind
// byte used when the program is no standard one, the seven registers as the
// stream may set them (R4 is the block length, unchecked), then the block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/grow_array.h"
#include "decode/filter29.h"
#include "decode/filter50.h"
#include "fuzz_inputs.h"

using namespace vek;

namespace {

// Largest 5.0 filter block the stream can ask for.
constexpr size_t kMaxBlock50 = 0x400000;

uint32_t load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads every byte of a result, so that the sanitizers see where it lies.
uint8_t touch(const uint8_t* bytes, size_t count) {
  uint8_t sum = 0;
  for (size_t i = 0; i < count; i++) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

volatile uint8_t sink;

void filter50(const uint8_t* data, size_t size) {
  if (size < 6) return;
  FilterRecord record{};
  record.kind = data[0] & 7;
  record.channels = static_cast<uint8_t>(data[1] % 32 + 1);
  const uint32_t fileOffset = load32(data + 2);
  const size_t length = std::min(size - 6, kMaxBlock50);
  record.blockLength = static_cast<uint32_t>(length);
  // An exact allocation: a read past the block's end is a finding.
  auto* block = static_cast<uint8_t*>(std::malloc(length + 1));
  if (block == nullptr) return;
  std::memcpy(block, data + 6, length);
  GrowArray<uint8_t> deltaOutput;
  const uint8_t* result = applyFilter50(block, record.blockLength, record, fileOffset, deltaOutput);
  if (result != nullptr) sink = touch(result, length);
  std::free(block);
}

void filter29(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const size_t programLength = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const uint8_t* program = data + 2;
  data += 2 + programLength;
  size -= 2 + programLength;
  if (size < 1 + 7 * 4) return;
  FilterKind29 kind = prepareFilterProgram29(program, static_cast<uint32_t>(programLength));
  if (kind == StdNone) kind = static_cast<FilterKind29>(data[0] % (StdDelta + 1));
  uint32_t registers[7];
  for (int i = 0; i < 7; i++) registers[i] = load32(data + 1 + 4 * i);
  data += 1 + 7 * 4;
  size -= 1 + 7 * 4;

  auto* memory = static_cast<uint8_t*>(std::calloc(kFilterMemoryAllocation, 1));
  if (memory == nullptr) return;
  std::memcpy(memory, data, std::min<size_t>(size, kFilterGlobal));
  runStandardFilter29(kind, memory, registers);
  // Where the decoder then takes the result from, bounded as it bounds it.
  const uint8_t* global = memory + kFilterGlobal;
  const uint32_t offset = load32(global + kGlobalResultOffset) & kFilterMemoryMask;
  const uint32_t length = load32(global + kGlobalBlockLength) & kFilterMemoryMask;
  if (offset + length < kFilterMemorySize) sink = touch(memory + offset, length);
  std::free(memory);
}

}  // namespace

void vek::fuzzFiltersInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  if ((data[0] & 1) == 0) {
    filter50(data + 1, size - 1);
  } else {
    filter29(data + 1, size - 1);
  }
}
