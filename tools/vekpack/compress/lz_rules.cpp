#include "compress/lz_rules.h"

#include "format/alphabet29.h"
#include "format/alphabet50.h"

namespace vek::pack {

namespace {

constexpr int kRepeatBits = 10;
constexpr int kMatchBits = 14;
// A short match is one main symbol: cheaper than a new match's two.
constexpr int kShortMatchBits = 10;

int saved(uint32_t length, int cost) { return static_cast<int>(length) * kLiteralBits - cost; }

uint32_t shortestMatch50(uint32_t distance) { return kMinCodedLength + lengthBonus(distance); }

int matchGain50(uint32_t length, uint32_t distance) {
  const SlotCode lengthCode = lengthSlot(length - lengthBonus(distance));
  const SlotCode distanceCode = distanceSlot(distance);
  return saved(length, kMatchBits + static_cast<int>(lengthCode.bits) + static_cast<int>(distanceCode.bits));
}

int repeatGain50(uint32_t length, unsigned index) {
  return saved(length, kRepeatBits + static_cast<int>(index) + static_cast<int>(lengthSlot(length).bits));
}

// Length 2 exists only for the short distances; longer distances need the
// bonus on top of the new match's 3.
uint32_t shortestMatch29(uint32_t distance) {
  return distance <= kShortMatchDistances29 ? 2 : 3 + lengthBonus29(distance);
}

int matchGain29(uint32_t length, uint32_t distance) {
  if (length == 2) return saved(length, kShortMatchBits + static_cast<int>(shortDistanceSlot29(distance).bits));
  const SlotCode lengthCode = lengthSlot29(length - 3 - lengthBonus29(distance));
  const SlotCode distanceCode = distanceSlot29(distance);
  return saved(length, kMatchBits + static_cast<int>(lengthCode.bits) + static_cast<int>(distanceCode.bits));
}

int repeatGain29(uint32_t length, unsigned index) {
  return saved(length, kRepeatBits + static_cast<int>(index) + static_cast<int>(lengthSlot29(length - 2).bits));
}

}  // namespace

const LzRules kLzRules50 = {kMaxCodedLength, shortestMatch50, matchGain50, repeatGain50};
// Repeated distances reach 257 bytes; new matches a few more, which the
// parser gives up for one limit on every kind.
const LzRules kLzRules29 = {257, shortestMatch29, matchGain29, repeatGain29};

}  // namespace vek::pack
