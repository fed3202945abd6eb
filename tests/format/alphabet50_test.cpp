/*
 * Checks how match lengths and distances split into a slot and extra bits. Two small inverse
 * functions rebuild the value from lengthSlot and distanceSlot, so each test is a round trip and
 * not a comparison with a table. Slot limits and bit counts are checked on the way.
 */
#include "format/alphabet50.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {

namespace {

// The reader's side: slot plus extra bits back to a length or distance.
uint32_t lengthFrom(uint32_t slot, uint32_t extra) {
  if (slot < 8) return slot + 2;
  const uint32_t bits = slot / 4 - 1;
  return 2 + ((4 | (slot & 3)) << bits) + extra;
}

// Here two slots share a bit count. Slot 13 has 5 extra bits, so extra 3 gives (3 << 5) + 1 + 3 =
// 100.
uint32_t distanceFrom(uint32_t slot, uint32_t extra) {
  if (slot < 4) return slot + 1;
  const uint32_t bits = slot / 2 - 1;
  return ((2 | (slot & 1)) << bits) + 1 + extra;
}

TEST(Alphabet50, EveryLengthComesBackFromItsSlot) {
  for (uint32_t length = 2; length <= 4097; length++) {
    const SlotCode code = lengthSlot(length);
    ASSERT_LT(code.slot, 44u) << length;
    ASSERT_EQ(code.bits, code.slot < 8 ? 0 : code.slot / 4 - 1) << length;
    ASSERT_LT(code.extra, 1u << code.bits) << length;
    ASSERT_EQ(lengthFrom(code.slot, code.extra), length);
  }
  // The longest length takes the last slot of both length alphabets.
  EXPECT_EQ(kSymbolMatch0 + lengthSlot(kMaxCodedLength).slot + 1, kMainSymbols);
  EXPECT_EQ(lengthSlot(kMaxCodedLength).slot + 1, kRepeatLengthSymbols);
}

TEST(Alphabet50, DistancesComeBackFromTheirSlots) {
  std::vector<uint32_t> distances;
  for (uint32_t d = 1; d < 70000; d++) distances.push_back(d);
  for (unsigned shift = 17; shift < 32; shift++) {
    // Slots count from distance - 1, so a power of two ends one slot and the next distance opens
    // another. The fourth value falls in the upper half of the range.
    for (uint32_t around : {(1u << shift) - 1, 1u << shift, (1u << shift) + 1, (3u << (shift - 1)) + 7}) {
      distances.push_back(around);
    }
  }
  distances.push_back(0xFFFFFFFFu);
  EXPECT_EQ(distanceSlot(0xFFFFFFFFu).slot + 1, kDistanceSymbols);
  for (uint32_t distance : distances) {
    const SlotCode code = distanceSlot(distance);
    ASSERT_LT(code.slot, 64u) << distance;
    ASSERT_EQ(code.bits, code.slot < 4 ? 0 : code.slot / 2 - 1) << distance;
    ASSERT_LT(uint64_t{code.extra}, uint64_t{1} << code.bits) << distance;
    ASSERT_EQ(distanceFrom(code.slot, code.extra), distance);
  }
}

TEST(Alphabet50, LongerDistancesSendShorterLengths) {
  const struct {
    // The limits are inclusive: 0x100 still has bonus 0, and 0x101 is the first with 1.
    uint32_t distance;
    uint32_t bonus;
  } cases[] = {{1, 0}, {0x100, 0}, {0x101, 1}, {0x2000, 1}, {0x2001, 2}, {0x40000, 2}, {0x40001, 3}, {1u << 30, 3}};
  for (const auto& test : cases) EXPECT_EQ(lengthBonus(test.distance), test.bonus) << test.distance;
}

}  // namespace

}  // namespace vek
