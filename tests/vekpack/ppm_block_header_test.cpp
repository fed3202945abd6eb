#include <gtest/gtest.h>

#include <vector>

#include "compress/ppm_encoder.h"

namespace vek::pack {

namespace {

// What a decoder reads from a header: the order of a new model follows
// from the five low bits of the flags.
unsigned orderOfFlags(uint8_t flags) {
  const unsigned order = (flags & 0x1F) + 1u;
  return order > 16 ? 16 + (order - 16) * 3 : order;
}

TEST(PpmBlockHeaderTest, ANewModelNamesItsRoundedOrderAndMemory) {
  struct Case {
    unsigned order, memoryMiB;
    unsigned usedOrder;
    std::vector<uint8_t> header;
  };
  const Case cases[] = {
      {2, 1, 2, {0xA1, 0x00}},     {6, 16, 6, {0xA5, 0x0F}},    {16, 256, 16, {0xAF, 0xFF}},
      {17, 8, 19, {0xB0, 0x07}},   {19, 8, 19, {0xB0, 0x07}},   {20, 8, 22, {0xB1, 0x07}},
      {63, 2, 64, {0xBF, 0x01}},   {64, 16, 64, {0xBF, 0x0F}},  {1, 1, 2, {0xA1, 0x00}},
      {65, 1, 64, {0xBF, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    PpmEncoder encoder;
    std::vector<uint8_t> out;
    encoder.beginBlock(out, true, c.order, c.memoryMiB, 2);
    EXPECT_EQ(out, c.header);
    EXPECT_EQ(encoder.order(), c.usedOrder);
    EXPECT_EQ(orderOfFlags(out[0]), c.usedOrder);
  }
}

TEST(PpmBlockHeaderTest, EveryOrderRoundsUpToOneTheHeaderNames) {
  for (unsigned order = 2; order <= 64; order++) {
    PpmEncoder encoder;
    std::vector<uint8_t> out;
    encoder.beginBlock(out, true, order, 1, 2);
    EXPECT_GE(encoder.order(), order);
    EXPECT_EQ(orderOfFlags(out[0]), encoder.order());
    if (order > 16) EXPECT_LT(encoder.order() - order, 3u) << order;
    else EXPECT_EQ(encoder.order(), order);
  }
}

TEST(PpmBlockHeaderTest, TheEscapeByteComesOnlyWhenItChanges) {
  PpmEncoder encoder;
  std::vector<uint8_t> out;
  encoder.beginBlock(out, true, 4, 3, 2);  // 2 is in force from the start
  EXPECT_EQ(out, (std::vector<uint8_t>{0xA3, 0x02}));
  encoder.endBlock(0);

  std::vector<uint8_t> next;
  encoder.beginBlock(next, false, 4, 3, 0xE9);
  EXPECT_EQ(next, (std::vector<uint8_t>{0xC3, 0xE9})) << "continued model, new escape";
  encoder.endBlock(0);

  next.clear();
  encoder.beginBlock(next, false, 30, 9, 0xE9);
  EXPECT_EQ(next, (std::vector<uint8_t>{0x83})) << "nothing new; the order bits stay the model's";
  encoder.endBlock(0);

  next.clear();
  encoder.beginBlock(next, true, 8, 9, 2);
  EXPECT_EQ(next, (std::vector<uint8_t>{0xE7, 0x08, 0x02})) << "memory byte first, then the escape";
  EXPECT_EQ(encoder.order(), 8u);
}

TEST(PpmBlockHeaderTest, ABlockWithoutAModelIsRefused) {
  PpmEncoder encoder;
  std::vector<uint8_t> out;
  EXPECT_THROW(encoder.beginBlock(out, false, 6, 1, 2), std::logic_error);
  EXPECT_TRUE(out.empty());
}

}  // namespace

}  // namespace vek::pack
