/*
 * Turns symbol counts into code lengths, then into bit prices per match length and distance.
 */
#include "compress/price_table50.h"

#include "compress/symbol_counts50.h"
#include "compress/table_set.h"

namespace vek::pack {

PriceTable50::PriceTable50()
    : matchLength_(kMaxCodedLength + 1, 0), repeatLength_(kMaxCodedLength + 1, 0) {
  // With no counts yet, the smoothing in build makes each one 1, so prices exist before the first
  // block.
  build(std::vector<uint32_t>(kAllCodeLengths, 0));
}

void PriceTable50::build(const std::vector<uint32_t>& counts) {
  std::vector<uint32_t> smoothed(counts);
  for (uint32_t& count : smoothed) count++;
  lengths_ = tableSetLengths(smoothed, kTableSizes50);
  for (uint32_t length = kMinCodedLength; length <= kMaxCodedLength; length++) {
    const SlotCode slot = lengthSlot(length);
    matchLength_[length] = lengths_[kSymbolMatch0 + slot.slot] + slot.bits;
    repeatLength_[length] = lengths_[kRepeatLengthBase + slot.slot] + slot.bits;
  }
}

uint32_t PriceTable50::distance(uint32_t distance) const {
  const SlotCode slot = distanceSlot(distance);
  const uint32_t price = lengths_[kDistanceBase + slot.slot];
  if (slot.bits < 4) return price + slot.bits;
  // The low four extra bits have a code of their own: with 6 bits and extra 37, 2 plain bits plus
  // low symbol 5.
  return price + (slot.bits - 4) + lengths_[kLowDistanceBase + (slot.extra & 15)];
}

}  // namespace vek::pack
