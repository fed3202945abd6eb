#include "archive/volume_name.h"

#include <gtest/gtest.h>

#include <string>

#include "../base/show_wide.h"

namespace vek {

namespace {

TEST(NextVolumeName, BothSchemes) {
  const struct {
    const char16_t* name;
    bool extensionScheme;
    const char16_t* next;
  } cases[] = {
      {u"a.part1.vek", false, u"a.part2.vek"},
      {u"a.part9.vek", false, u"a.part10.vek"},
      {u"a.part09.vek", false, u"a.part10.vek"},
      {u"a.part99.vek", false, u"a.part100.vek"},
      {u"a.part1.exe", false, u"a.part2.vek"},
      {u"a.PART1.SFX", false, u"a.PART2.vek"},
      {u"a.part1of3.vek", false, u"a.part2of3.vek"},
      // Without a dot before it, the "of" digit is not the volume number.
      {u"a1of3.vek", false, u"a1of4.vek"},
      {u"a.part1", false, u"a.part2"},
      {u"dir7\\a.part1.vek", false, u"dir7\\a.part2.vek"},
      // Digits of folders are no volume number.
      {u"dir7/a.vek", false, u"dir7/a.vek"},
      {u"a.vek", true, u"a.v00"},
      {u"a.v09", true, u"a.v10"},
      {u"a.v99", true, u"a.w00"},
      {u"a.999", true, u"a.A00"},
      {u"a.exe", true, u"a.v00"},
      {u"a.", true, u"a.v00"},
      {u"a", true, u"a.v00"},
      {u"a.x", true, u"a.x00"},
      {u"d.v1\\a.vek", true, u"d.v1\\a.v00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(show(c.name));
    char16_t name[64];
    std::u16string(c.name).copy(name, 63);
    name[std::u16string(c.name).size()] = 0;
    nextVolumeName(name, 64, c.extensionScheme);
    EXPECT_EQ(std::u16string(name), c.next);
  }
}

// The buffer bounds every growth; a number that cannot grow stays as it
// was made by the carry.
TEST(NextVolumeName, StaysInsideTheBuffer) {
  char16_t dot[4] = u"a.";
  nextVolumeName(dot, 4, true);
  EXPECT_EQ(std::u16string(dot), u"a.");

  char16_t full[12] = u"a.part9.vek";
  nextVolumeName(full, 12, false);
  EXPECT_EQ(std::u16string(full), u"a.part0.vek");

  char16_t roomy[13] = u"a.part9.vek";
  nextVolumeName(roomy, 13, false);
  EXPECT_EQ(std::u16string(roomy), u"a.part10.vek");

  char16_t noExtension[4] = u"abc";
  nextVolumeName(noExtension, 4, true);
  EXPECT_EQ(std::u16string(noExtension), u"abc");
}

}  // namespace

}  // namespace vek
