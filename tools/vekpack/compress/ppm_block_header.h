#pragma once
#include <cstdint>
#include <vector>

namespace vek::pack {

// The header in front of a block of the context model: a flags byte (bit
// 7 marks the kind of block, 0x20 a new model, 0x40 a new escape byte, the
// low five bits the order), then the memory byte of a new model and the
// escape byte when they are there.
struct PpmBlockHeader {
  bool newModel;
  unsigned order;      // an order the header can name (see ppmHeaderOrder)
  unsigned memoryMiB;  // 1 to 256; for a new model
  bool newEscape;
  uint8_t escape;
};

// The smallest order from `order` up that the header can name: 2 to 16,
// then 19, 22, ... 64. Orders outside 2 to 64 are taken as the nearest end.
unsigned ppmHeaderOrder(unsigned order);

void appendPpmBlockHeader(std::vector<uint8_t>& out, const PpmBlockHeader& header);

}  // namespace vek::pack
