/*
 * Holds the lookup tables in kPpmTables to written-out values and, for the unit and count classes,
 * to a rule checked over a whole range. The tables are only read, so the tests share no changing
 * state. classUnits and unitClass are also checked against each other, so a change to one needs
 * the matching change to the other.
 */
#include <gtest/gtest.h>

#include "decode/ppm_tables.h"

namespace vek {

namespace {

TEST(PpmTablesTest, BlockClassesGrowByOneTwoThreeThenFourUnits) {
  const uint8_t first[] = {1, 2, 3, 4, 6, 8, 10, 12, 15, 18, 21, 24, 28, 32};
  for (uint32_t cls = 0; cls < sizeof first; cls++) EXPECT_EQ(kPpmTables.classUnits[cls], first[cls]) << cls;
  EXPECT_EQ(kPpmTables.classUnits[36], 124);
  EXPECT_EQ(kPpmTables.classUnits[37], 128);
}

TEST(PpmTablesTest, EachUnitCountTakesTheSmallestClassThatHoldsIt) {
  struct Case {
    uint32_t units;
    uint32_t cls;
  };
  for (const Case c : {Case{1, 0}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {13, 8}, {24, 11}, {25, 12}, {29, 13}, {127, 37},
                       {128, 37}}) {
    EXPECT_EQ(kPpmTables.unitClass[c.units - 1], c.cls) << c.units << " units";
  }
  // Holding the count is not enough, the class below must also be too small: 5 units take class 4,
  // which holds 6, because class 3 holds 4.
  for (uint32_t units = 1; units <= 128; units++) {
    const uint32_t cls = kPpmTables.unitClass[units - 1];
    EXPECT_GE(kPpmTables.classUnits[cls], units);
    if (cls > 0) {
      EXPECT_LT(kPpmTables.classUnits[cls - 1], units);
    }
  }
}

TEST(PpmTablesTest, CountClassRepeatsEachValueOnceMoreThanTheOneBefore) {
  EXPECT_EQ(kPpmTables.countClass[0], 0);
  EXPECT_EQ(kPpmTables.countClass[1], 1);
  EXPECT_EQ(kPpmTables.countClass[2], 2);
  uint32_t runs[32] = {};
  for (uint32_t n = 3; n < 256; n++) {
    ASSERT_GE(kPpmTables.countClass[n], kPpmTables.countClass[n - 1]);
    runs[kPpmTables.countClass[n]]++;
  }
  // Value 3 appears once (n = 3), value 4 twice (n = 4 and 5), value 5 for n = 6 to 8; values 3 to
  // 23 fill 231 entries.
  for (uint32_t value = 3; value < 24; value++) EXPECT_EQ(runs[value], value - 2) << "value " << value;
  // The last run is cut at the table's end; the escape estimators have 25
  // rows.
  EXPECT_EQ(kPpmTables.countClass[255], 24);
  EXPECT_EQ(runs[24], 253u - (1 + 21) * 21 / 2);
}

TEST(PpmTablesTest, SuffixCountClassAndHighFlag) {
  struct Case {
    uint32_t n;
    uint32_t value;
  };
  for (const Case c : {Case{0, 0}, {1, 2}, {2, 4}, {10, 4}, {11, 6}, {255, 6}}) {
    EXPECT_EQ(kPpmTables.suffixCountClass[c.n], c.value) << c.n;
  }
  EXPECT_EQ(kPpmTables.highFlag[0x00], 0);
  EXPECT_EQ(kPpmTables.highFlag[0x3F], 0);
  EXPECT_EQ(kPpmTables.highFlag[0x40], 8);
  EXPECT_EQ(kPpmTables.highFlag[0xFF], 8);
}

}  // namespace

}  // namespace vek
