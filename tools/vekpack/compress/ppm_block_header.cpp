/*
 * Packs a block's settings into a flags byte and up to two optional bytes, with ppmHeaderOrder()
 * rounding orders up to ones that orderCode() can express.
 */
#include "compress/ppm_block_header.h"

#include <algorithm>

#include "compress/ppm_tables.h"

namespace vek::pack {

namespace {

constexpr uint8_t kPpmBlock = 0x80;
constexpr uint8_t kNewModel = 0x20;
constexpr uint8_t kNewEscape = 0x40;

// The five order bits name orders 1 to 16 directly and 17 to 32 stand for
// 16 + 3 * (code order - 16).
uint8_t orderCode(unsigned order) {
  const unsigned coded = order <= 16 ? order : 16 + (order - 16) / 3;
  return static_cast<uint8_t>(coded - 1);
}

}  // namespace

unsigned ppmHeaderOrder(unsigned order) {
  order = std::clamp(order, 2u, kPpmMaxOrder);
  if (order <= 16) return order;
  // Adding 2 before the division rounds up: 20 gives 16 + 6 / 3 * 3 = 22, which orderCode() stores
  // as 16 + 2 - 1 = 17.
  return 16 + (order - 16 + 2) / 3 * 3;
}

void appendPpmBlockHeader(std::vector<uint8_t>& out, const PpmBlockHeader& header) {
  uint8_t flags = kPpmBlock | orderCode(header.order);
  if (header.newModel) flags |= kNewModel;
  if (header.newEscape) flags |= kNewEscape;
  out.push_back(flags);
  if (header.newModel) out.push_back(static_cast<uint8_t>(std::clamp(header.memoryMiB, 1u, 256u) - 1));
  if (header.newEscape) out.push_back(header.escape);
}

}  // namespace vek::pack
