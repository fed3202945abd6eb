#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "decode/ppm_memory.h"

namespace vek {

namespace {

constexpr uint32_t kUnit = PpmMemory::kUnitSize;

TEST(PpmMemoryTest, SetUpSplitsTheBlockIntoTextAndUnits) {
  struct Case {
    uint32_t size;
    PpmRef textLimit;
    PpmRef unitsLow;
    PpmRef unitsHigh;
  };
  // An eighth (rounded to units) for the text, the units area starting at
  // the unit boundary above it and ending at the unit behind it all.
  for (const Case c : {Case{1u << 20, 131128, 131136, 1048584}, Case{3u << 20, 393216, 393228, 3145740}}) {
    PpmMemory memory;
    ASSERT_TRUE(memory.allocate(c.size));
    EXPECT_EQ(memory.textTop(), 0u);
    EXPECT_EQ(memory.textLimit(), c.textLimit);
    EXPECT_EQ(memory.unitsBase(), c.unitsLow);
    EXPECT_EQ(memory.unitsLow(), c.unitsLow);
    EXPECT_EQ(memory.unitsHigh(), c.unitsHigh);
    EXPECT_EQ(memory.memoryEnd(), c.unitsHigh);
    EXPECT_EQ(memory.mergeCountdown(), 0u);
  }
}

TEST(PpmMemoryTest, AllocateKeepsABlockOfTheSameSizeOnly) {
  PpmMemory memory;
  ASSERT_TRUE(memory.allocate(1u << 20));
  uint8_t* const first = memory.at(0);
  ASSERT_TRUE(memory.allocate(1u << 20));
  EXPECT_EQ(memory.at(0), first);
  ASSERT_TRUE(memory.allocate(2u << 20));
  EXPECT_EQ(memory.size(), 2u << 20);
  memory.release();
  EXPECT_FALSE(memory.hasBlock());
  EXPECT_EQ(memory.size(), 0u);
}

class PpmMemoryFixture : public ::testing::Test {
 protected:
  PpmMemoryFixture() {
    EXPECT_TRUE(memory.allocate(1u << 20));
  }

  // Uses up the units area; the last pieces go to contexts.
  void exhaustUnitsArea() {
    while (memory.unitsHigh() - memory.unitsLow() >= 128 * kUnit) ASSERT_NE(memory.allocUnits(128), 0u);
    while (memory.unitsHigh() != memory.unitsLow()) ASSERT_NE(memory.allocContext(), 0u);
  }

  PpmMemory memory;
};

TEST_F(PpmMemoryFixture, ContextsComeFromTheTopAndUnitsFromTheBottomInWholeClasses) {
  const PpmRef high = memory.unitsHigh();
  const PpmRef low = memory.unitsLow();
  EXPECT_EQ(memory.allocContext(), high - kUnit);
  EXPECT_EQ(memory.allocContext(), high - 2 * kUnit);
  EXPECT_EQ(memory.allocUnits(5), low);
  // Five units take a class of six.
  EXPECT_EQ(memory.allocUnits(1), low + 6 * kUnit);
  EXPECT_EQ(memory.unitsLow(), low + 7 * kUnit);
}

TEST_F(PpmMemoryFixture, FreedBlocksAreTakenAgainLastFirstByClass) {
  const PpmRef a = memory.allocUnits(2);
  const PpmRef b = memory.allocUnits(2);
  const PpmRef low = memory.unitsLow();
  memory.freeUnits(a, 2);
  memory.freeUnits(b, 2);
  EXPECT_EQ(memory.freeBlocks(1), 2u);
  // Any count of the class takes a freed block: 2 units is class 1 only.
  EXPECT_EQ(memory.allocUnits(2), b);
  EXPECT_EQ(memory.allocUnits(2), a);
  EXPECT_EQ(memory.allocUnits(2), low);
}

TEST_F(PpmMemoryFixture, AnExhaustedAreaGivesContextsFromTheOneUnitList) {
  const PpmRef single = memory.allocUnits(1);
  exhaustUnitsArea();
  memory.freeUnits(single, 1);
  EXPECT_EQ(memory.allocContext(), single);
  EXPECT_EQ(memory.mergeCountdown(), 0u);
}

TEST_F(PpmMemoryFixture, TheFirstRareAllocationMergesNeighbouringFreeBlocks) {
  const PpmRef one = memory.allocUnits(1);
  const PpmRef two = memory.allocUnits(2);
  exhaustUnitsArea();
  memory.freeUnits(two, 2);
  memory.freeUnits(one, 1);
  // No list holds three units; merged, the two blocks do.
  EXPECT_EQ(memory.allocUnits(3), one);
  EXPECT_EQ(memory.mergeCountdown(), 255u);
  EXPECT_EQ(memory.freeBlocks(0), 0u);
  EXPECT_EQ(memory.freeBlocks(1), 0u);
}

TEST_F(PpmMemoryFixture, MergingCutsRunsIntoPiecesOf128ThenAClassBlockAndALeftover) {
  // 128 + 128 + 4 + 3 units side by side: one run of 263 units.
  const PpmRef run = memory.allocUnits(128);
  memory.allocUnits(128);
  const PpmRef four = memory.allocUnits(4);
  const PpmRef three = memory.allocUnits(3);
  ASSERT_EQ(three, run + 260 * kUnit);
  exhaustUnitsArea();
  memory.freeUnits(run, 128);
  memory.freeUnits(run + 128 * kUnit, 128);
  memory.freeUnits(four, 4);
  memory.freeUnits(three, 3);
  // Cut again: 128, 128, then 7 as 6 and 1; the one unit is what the
  // allocation takes from its list after merging.
  EXPECT_EQ(memory.allocUnits(1), run + 262 * kUnit);
  EXPECT_EQ(memory.freeBlocks(37), 2u);
  EXPECT_EQ(memory.freeBlocks(2), 0u);
  EXPECT_EQ(memory.freeBlocks(3), 0u);
  EXPECT_EQ(memory.allocUnits(6), run + 256 * kUnit);
  EXPECT_EQ(memory.allocUnits(128), run + 128 * kUnit);
  EXPECT_EQ(memory.allocUnits(128), run);
}

TEST_F(PpmMemoryFixture, ARareAllocationSplitsTheFirstLargerFreeBlock) {
  const PpmRef big = memory.allocUnits(128);
  exhaustUnitsArea();
  // The first rare allocation merges and counts down; the next does not
  // merge.
  ASSERT_NE(memory.allocUnits(1), 0u);
  ASSERT_EQ(memory.mergeCountdown(), 254u);
  memory.freeUnits(big, 128);
  // 10 units of 128 leave 118: a block of 116 and one of 2.
  EXPECT_EQ(memory.allocUnits(10), big);
  EXPECT_EQ(memory.mergeCountdown(), 254u);
  EXPECT_EQ(memory.freeBlocks(PpmMemory::unitClass(116)), 1u);
  EXPECT_EQ(memory.allocUnits(2), big + (10 + 116) * kUnit);
  EXPECT_EQ(memory.allocUnits(116), big + 10 * kUnit);
}

TEST_F(PpmMemoryFixture, WithNothingFreeTheTextAreaGivesUnitsUntilItIsFull) {
  exhaustUnitsArea();
  const PpmRef base = memory.unitsBase();
  const PpmRef limit = memory.textLimit();
  EXPECT_EQ(memory.allocUnits(2), base - 2 * kUnit);
  EXPECT_EQ(memory.unitsBase(), base - 2 * kUnit);
  EXPECT_EQ(memory.textLimit(), limit - 2 * kUnit);
  // Merged first (nothing to merge), then counted down.
  EXPECT_EQ(memory.mergeCountdown(), 254u);
  EXPECT_EQ(memory.allocContext(), base - 3 * kUnit);
  EXPECT_EQ(memory.mergeCountdown(), 253u);

  // The text grows to one unit below its limit: a unit needs more room.
  while (memory.textLimit() - memory.textTop() > kUnit) ASSERT_TRUE(memory.appendText(0x41));
  EXPECT_EQ(memory.allocUnits(1), 0u);
  EXPECT_EQ(memory.mergeCountdown(), 252u);
  for (uint32_t i = 0; i < kUnit - 1; i++) ASSERT_TRUE(memory.appendText(0x42));
  EXPECT_FALSE(memory.appendText(0x43));
}

TEST_F(PpmMemoryFixture, MergingIgnoresStaleBytesAtUnitsLow) {
  while (memory.unitsHigh() - memory.unitsLow() >= 128 * kUnit) memory.allocUnits(128);
  while (memory.unitsHigh() - memory.unitsLow() > 2 * kUnit) memory.allocContext();
  const PpmRef last = memory.allocUnits(1);
  ASSERT_EQ(memory.unitsLow(), last + kUnit);
  // What an earlier model may have left there: a free block's stamp.
  uint8_t* stale = memory.at(memory.unitsLow());
  storeLe16(stale, 0xFFFF);
  storeLe16(stale + 2, 1);
  memory.freeUnits(last, 1);
  // Two units do not fit in the one left; the merge keeps `last` alone,
  // and the units come from the text area.
  const PpmRef base = memory.unitsBase();
  EXPECT_EQ(memory.allocUnits(2), base - 2 * kUnit);
  EXPECT_EQ(memory.freeBlocks(0), 1u);
}

TEST_F(PpmMemoryFixture, GrowingMovesABlockOnlyAcrossAClassBoundary) {
  const PpmRef block = memory.allocUnits(4);
  std::memset(memory.at(block), 0x5A, 4 * kUnit);
  // Four units are a class of their own; five take the class of six.
  const PpmRef grown = memory.growUnits(block, 4);
  ASSERT_NE(grown, block);
  EXPECT_EQ(std::memcmp(memory.at(grown), std::vector<uint8_t>(4 * kUnit, 0x5A).data(), 4 * kUnit), 0);
  EXPECT_EQ(memory.freeBlocks(3), 1u);
  EXPECT_EQ(memory.growUnits(grown, 5), grown);
}

TEST_F(PpmMemoryFixture, ShrinkingMovesToAFreeBlockOrSplitsInPlace) {
  const PpmRef spare = memory.allocUnits(2);
  const PpmRef block = memory.allocUnits(6);
  std::memset(memory.at(block), 0x33, 6 * kUnit);
  // Within the class: nothing changes.
  EXPECT_EQ(memory.shrinkUnits(block, 6, 5), block);
  // No free block of two units: the block is split, its last four units
  // freed.
  EXPECT_EQ(memory.shrinkUnits(block, 6, 2), block);
  EXPECT_EQ(memory.freeBlocks(3), 1u);
  EXPECT_EQ(memory.allocUnits(4), block + 2 * kUnit);

  const PpmRef other = memory.allocUnits(6);
  std::memset(memory.at(other), 0x44, 6 * kUnit);
  memory.freeUnits(spare, 2);
  EXPECT_EQ(memory.shrinkUnits(other, 6, 2), spare);
  EXPECT_EQ(memory.at(spare)[2 * kUnit - 1], 0x44);
  EXPECT_EQ(memory.freeBlocks(4), 1u);
}

}  // namespace

}  // namespace vek
