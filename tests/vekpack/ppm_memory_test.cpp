#include "compress/ppm_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vek::pack {

namespace {

constexpr uint32_t kUnit = kPpmUnitSize;

// A small memory whose layout is easy to follow: 2400 bytes give a text
// area of 300 bytes and units from 312 (the next unit boundary above it)
// up to 2412, 175 units; a context comes from the top of that range first.
class PpmMemoryTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kSize = 2400;
  static constexpr uint32_t kUnitsStart = 312;
  static constexpr uint32_t kUnitsEnd = 2412;

  void SetUp() override {
    memory.allocate(kSize);
    memory.reset();
  }
  // Cuts blocks of these unit counts from units low, one after the other.
  std::vector<uint32_t> cut(std::initializer_list<unsigned> units) {
    std::vector<uint32_t> blocks;
    for (unsigned n : units) blocks.push_back(memory.allocUnits(n));
    return blocks;
  }
  // Takes every unit from `unitsLow` up as contexts, which come from the
  // top down; the last one is the unit at units low.
  void fillAfter(uint32_t unitsLow) {
    uint32_t context;
    do {
      context = memory.allocContext();
      ASSERT_GE(context, unitsLow);
    } while (context != unitsLow);
  }
  uint8_t* at(uint32_t ref) { return memory.base() + ref; }

  PpmMemory memory;
};

TEST_F(PpmMemoryTest, BlocksTakeTheirClassSizeFromUnitsLowContextsComeFromTheTop) {
  struct Case {
    unsigned units, classUnits;
  };
  const Case cases[] = {{1, 1}, {2, 2},   {4, 4},   {5, 6},   {7, 8},   {12, 12},   {13, 15},
                        {16, 18}, {24, 24}, {25, 28}, {29, 32}, {127, 128}, {128, 128}};
  memory.allocate(1 << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    memory.reset();
    const uint32_t first = memory.allocUnits(c.units);
    const uint32_t second = memory.allocUnits(1);
    EXPECT_EQ(second - first, c.classUnits * kUnit);
  }
  memory.reset();
  const uint32_t top = memory.allocContext();
  EXPECT_EQ(memory.allocContext(), top - kUnit);
  EXPECT_EQ(top % kUnit, 0u);
}

TEST_F(PpmMemoryTest, TheLayoutFollowsTheSize) {
  EXPECT_EQ(memory.textTop(), 0u);
  EXPECT_EQ(memory.textLimit(), 300u);
  EXPECT_EQ(memory.allocUnits(1), kUnitsStart);
  EXPECT_EQ(memory.allocContext(), kUnitsEnd - kUnit);
}

TEST_F(PpmMemoryTest, FreeBlocksComeBackLastFirstByClass) {
  const std::vector<uint32_t> blocks = cut({5, 6, 3});
  memory.freeUnits(blocks[0], 5);
  memory.freeUnits(blocks[1], 6);
  memory.freeUnits(blocks[2], 3);
  EXPECT_EQ(memory.allocUnits(6), blocks[1]);
  EXPECT_EQ(memory.allocUnits(5), blocks[0]) << "5 units are served from the class of 6";
  EXPECT_EQ(memory.allocUnits(3), blocks[2]);
  EXPECT_EQ(memory.allocUnits(3), blocks[2] + 3 * kUnit) << "lists empty: cut from units low again";
}

TEST_F(PpmMemoryTest, ContextsTakeFreeUnitsOnceTheTopMeetsUnitsLow) {
  const std::vector<uint32_t> blocks = cut({1});
  fillAfter(blocks[0] + kUnit);
  memory.freeUnits(blocks[0], 1);
  EXPECT_EQ(memory.allocContext(), blocks[0]);
}

TEST_F(PpmMemoryTest, TheRarePathSplitsALargerFreeBlock) {
  // A block of 128 units is the only free one; 3 units split it into 3,
  // 124 and 1.
  const std::vector<uint32_t> blocks = cut({128});
  fillAfter(blocks[0] + 128 * kUnit);
  memory.freeUnits(blocks[0], 128);
  EXPECT_EQ(memory.allocUnits(3), blocks[0]);
  EXPECT_EQ(memory.allocUnits(124), blocks[0] + 3 * kUnit);
  EXPECT_EQ(memory.allocContext(), blocks[0] + 127 * kUnit);
  EXPECT_EQ(memory.textLimit(), 300u) << "the text area stays whole";
}

TEST_F(PpmMemoryTest, MergingJoinsNeighboursOnlyEvery255thShortage) {
  const std::vector<uint32_t> blocks = cut({1, 2, 1, 2});
  fillAfter(blocks[3] + 2 * kUnit);
  memory.freeUnits(blocks[0], 1);
  memory.freeUnits(blocks[1], 2);
  // No free block of 3 units or more: the first shortage merges 1 + 2.
  EXPECT_EQ(memory.allocUnits(3), blocks[0]);
  memory.freeUnits(blocks[2], 1);
  memory.freeUnits(blocks[3], 2);
  // The next shortage does not merge; the units come from the text area's
  // top, and the free blocks stay as they are.
  const uint32_t fromText = memory.allocUnits(3);
  EXPECT_EQ(fromText, kUnitsStart - 3 * kUnit);
  EXPECT_EQ(memory.textLimit(), 300u - 3 * kUnit);
  EXPECT_EQ(memory.allocUnits(1), blocks[2]);
  EXPECT_EQ(memory.allocUnits(2), blocks[3]);
}

TEST_F(PpmMemoryTest, MergedBlocksAreHandedOutByClassWithTheirLeftover) {
  // 2 + 3 units merge into 5, which go back as a block of 4 and one of 1.
  const std::vector<uint32_t> blocks = cut({2, 3});
  fillAfter(blocks[1] + 3 * kUnit);
  memory.freeUnits(blocks[0], 2);
  memory.freeUnits(blocks[1], 3);
  // 6 units: no list has them, the merge makes only 5, and the text area
  // serves.
  EXPECT_EQ(memory.allocUnits(6), kUnitsStart - 6 * kUnit);
  EXPECT_EQ(memory.allocUnits(4), blocks[0]);
  EXPECT_EQ(memory.allocUnits(1), blocks[0] + 4 * kUnit);
}

TEST_F(PpmMemoryTest, UnusedUnitsAtUnitsLowAreNotMergedIn) {
  // Two units stay unused at units low and look like a free block of 2 to
  // anyone who forgets that they are not.
  const std::vector<uint32_t> blocks = cut({1});
  fillAfter(blocks[0] + 3 * kUnit);
  const uint32_t unitsLow = blocks[0] + kUnit;
  const uint8_t staleFreeBlock[4] = {0xFF, 0xFF, 2, 0};
  std::memcpy(at(unitsLow), staleFreeBlock, 4);
  memory.freeUnits(blocks[0], 1);
  // 3 units do not fit at units low; the merge must leave block 0 alone.
  EXPECT_NE(memory.allocUnits(3), blocks[0]);
  EXPECT_EQ(memory.allocUnits(1), blocks[0]);
  EXPECT_EQ(memory.allocUnits(2), unitsLow) << "the two units are still there to cut";
}

TEST_F(PpmMemoryTest, TheTextAreaGivesUnitsOnlyWhileMoreThanTheirSizeIsFree) {
  fillAfter(kUnitsStart);
  // 300 bytes of text area; fill it up to 36 bytes below its limit.
  while (memory.textLimit() - memory.textTop() > 3 * kUnit) memory.appendText('t');
  EXPECT_EQ(memory.allocUnits(3), 0u) << "exactly the size free is not enough";
  memory.retractText();
  EXPECT_EQ(memory.allocUnits(3), kUnitsStart - 3 * kUnit);
  EXPECT_EQ(memory.textLimit(), 300u - 3 * kUnit);
  EXPECT_FALSE(memory.textFull());
  memory.appendText('t');
  EXPECT_TRUE(memory.textFull());
}

TEST_F(PpmMemoryTest, GrowingMovesABlockOnlyAcrossAClass) {
  const std::vector<uint32_t> blocks = cut({5, 1});
  std::memset(at(blocks[0]), 0x5A, 5 * kUnit);
  EXPECT_EQ(memory.expandUnits(blocks[0], 5), blocks[0]) << "5 and 6 units share a class";
  std::memset(at(blocks[1]), 0x3C, kUnit);
  const uint32_t grown = memory.expandUnits(blocks[1], 1);
  ASSERT_NE(grown, blocks[1]);
  EXPECT_EQ(at(grown)[0], 0x3C);
  EXPECT_EQ(at(grown)[kUnit - 1], 0x3C);
  EXPECT_EQ(memory.allocUnits(1), blocks[1]) << "the old block is free";
}

TEST_F(PpmMemoryTest, ShrinkingMovesToAFreeBlockOrSplitsInPlace) {
  const std::vector<uint32_t> blocks = cut({6, 4, 6});
  std::memset(at(blocks[0]), 0x77, 6 * kUnit);
  memory.freeUnits(blocks[1], 4);
  EXPECT_EQ(memory.shrinkUnits(blocks[0], 6, 5), blocks[0]) << "same class";
  const uint32_t moved = memory.shrinkUnits(blocks[0], 6, 4);
  EXPECT_EQ(moved, blocks[1]);
  EXPECT_EQ(at(moved)[4 * kUnit - 1], 0x77);
  EXPECT_EQ(memory.allocUnits(6), blocks[0]) << "the old block is free";
  // No free block of 4 units now: the block keeps its place and its last
  // two units are freed.
  EXPECT_EQ(memory.shrinkUnits(blocks[2], 6, 4), blocks[2]);
  EXPECT_EQ(memory.allocUnits(2), blocks[2] + 4 * kUnit);
}

TEST_F(PpmMemoryTest, AResetForgetsEverything) {
  const std::vector<uint32_t> blocks = cut({3});
  memory.freeUnits(blocks[0], 3);
  memory.appendText('x');
  memory.reset();
  EXPECT_EQ(memory.textTop(), 0u);
  EXPECT_EQ(memory.allocUnits(3), kUnitsStart);
  EXPECT_EQ(memory.allocUnits(3), kUnitsStart + 3 * kUnit) << "the free list is empty again";
}

}  // namespace

}  // namespace vek::pack
