#include "decode/filter50.h"

#include <bit>
#include <cstring>

namespace vek {

namespace {

uint8_t* undoDelta(const uint8_t* data, uint32_t length, uint32_t channels,
                   GrowArray<uint8_t>& output) {
  output.resize(length);
  uint8_t* out = output.data();
  uint32_t source = 0;
  for (uint32_t channel = 0; channel < channels; channel++) {
    uint8_t previous = 0;
    for (uint32_t pos = channel; pos < length; pos += channels) {
      previous = static_cast<uint8_t>(previous - data[source++]);
      out[pos] = previous;
    }
  }
  return out;
}

uint32_t load32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void store32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The first position from `i` on, and below `end`, whose byte masked with
// `keep` is `opcode`; `end` when there is none. Eight bytes are tested at
// a time: calls are rare in most of the data.
int64_t findOpcode(const uint8_t* data, int64_t i, int64_t end, uint8_t keep, uint8_t opcode) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighs = 0x8080808080808080;
  for (; i + 8 <= end; i += 8) {
    uint64_t group;
    std::memcpy(&group, data + i, 8);
    if constexpr (std::endian::native == std::endian::big) group = __builtin_bswap64(group);
    const uint64_t differ = (group & (keep * kOnes)) ^ (opcode * kOnes);
    // The lowest flag marks the first byte that is zero; flags above it
    // may be false.
    const uint64_t zero = (differ - kOnes) & ~differ & kHighs;
    if (zero != 0) return i + std::countr_zero(zero) / 8;
  }
  while (i < end && (data[i] & keep) != opcode) i++;
  return i;
}

// Call (and jump) targets were made absolute within a 16 MiB range; make
// them relative again.
void undoE8(uint8_t* data, uint32_t length, uint32_t fileOffset, bool withE9) {
  constexpr int64_t kRange = 0x1000000;
  // E8 and E9 differ in the lowest bit only.
  const uint8_t keep = withE9 ? 0xFE : 0xFF;
  const int64_t end = static_cast<int64_t>(length) - 4;
  int64_t i = 0;
  while ((i = findOpcode(data, i, end, keep, 0xE8)) < end) {
    i++;
    const int64_t offset = (fileOffset + static_cast<uint32_t>(i)) & (kRange - 1);
    const int64_t address = static_cast<int32_t>(load32(data + i));
    if (address < 0) {
      if (address + offset >= 0) store32(data + i, static_cast<uint32_t>(address + kRange));
    } else if (address < kRange) {
      store32(data + i, static_cast<uint32_t>(address - offset));
    }
    i += 4;
  }
}

// Branch-with-link targets were made absolute; make them relative again.
void undoArm(uint8_t* data, uint32_t length, uint32_t fileOffset) {
  for (uint32_t i = 0; length >= 4 && i <= length - 4; i += 4) {
    if (data[i + 3] != 0xEB) continue;
    const uint32_t v = (data[i] | (data[i + 1] << 8) | (data[i + 2] << 16)) - (fileOffset + i) / 4;
    data[i] = static_cast<uint8_t>(v);
    data[i + 1] = static_cast<uint8_t>(v >> 8);
    data[i + 2] = static_cast<uint8_t>(v >> 16);
  }
}

}  // namespace

uint8_t* applyFilter50(uint8_t* data, uint32_t length, const FilterRecord& record,
                       uint32_t fileOffset, GrowArray<uint8_t>& deltaOutput) {
  switch (record.kind) {
    case KindDelta:
      return undoDelta(data, length, record.channels, deltaOutput);
    case KindE8:
    case KindE8E9:
      undoE8(data, length, fileOffset, record.kind == KindE8E9);
      return data;
    case KindArm:
      undoArm(data, length, fileOffset);
      return data;
    default:
      return nullptr;
  }
}

}  // namespace vek
