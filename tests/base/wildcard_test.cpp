/*
 * Checks name matching at three levels: one pattern against one name, a path mask with its folder
 * rules, and a list of masks from which the first match is chosen. The upper levels add rules that
 * the plain pattern match does not have, such as leaving out names that begin with "__vek_" unless
 * the mask names them exactly.
 */
#include "base/wildcard.h"

#include <gtest/gtest.h>

#include <string>

#include "base/name_list.h"
#include "base/path_names.h"

#include "show_wide.h"

namespace vek {

namespace {

struct MatchCase {
  const char16_t* mask;
  const char16_t* name;
  bool matches;
};

// Letter case is ignored, beyond ASCII too. A dot at the end of a mask can match the end of the
// name, so "*." accepts "abc" and "abc." but not "a.b", and "*.*" accepts a name without any dot.
TEST(WildcardMatchTest, Masks) {
  const MatchCase cases[] = {
      {u"*.txt", u"a.b.txt", true},   {u"*.txt", u"a.txt.b", false},
      {u"*.txt", u"atxt", false},     {u"*.TXT", u"readme.txt", true},
      {u"*.", u"abc", true},          {u"*.", u"abc.", true},
      {u"*.", u"a.b", false},         {u"abc.*", u"abc", true},
      {u"abc.", u"abc", true},        {u"*.*", u"abc", true},
      {u"*", u"", true},              {u"", u"", true},
      {u"", u"a", false},             {u"a?c", u"ABC", true},
      {u"a?c", u"ac", false},         {u"a*c", u"abbbc", true},
      {u"a*c", u"abbbd", false},      {u"*b*", u"abc", true},
      {u"*x", u"abc", false},         {u"d\\*.c", u"D\\x.c", true},
      {u"a.\\b", u"a\\b", true},      {u"*.t?t", u"x.y.txt", true},
      {u"*.t?t", u"x.y.tx", false},   {u"\u0436*", u"\u0416\u0410", true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(wildcardMatch(c.mask, c.name), c.matches)
        << show(c.mask) << " vs " << show(c.name);
  }
}

// A mask without a folder applies in every folder. In "docs\*.txt" the folder part only has to
// lead the name's folder, so "docs\sub\a.txt" is selected because its last part fits "*.txt".
TEST(MatchesMaskTest, SelectionRules) {
  const MatchCase cases[] = {
      {u"*", u"dir\\file", true},
      {u"*", u"dir\\__VEK_setup.tmp", false},
      {u"*", u"__vek_dir\\file", true},
      {u"docs", u"DOCS\\a\\b.txt", true},        // a folder selects everything below
      {u"docs", u"docs2\\a", false},
      {u"docs\\a.txt", u"other\\a.txt", false},  // no wildcards: folders must be equal
      {u"docs\\*.txt", u"docs\\sub\\a.txt", true},  // the folder is a prefix
      {u"docs\\*.txt", u"doc\\a.txt", false},
      {u"d*\\*.txt", u"data\\x\\a.txt", true},   // wildcards in the folder: whole-name match
      {u"d*\\*.txt", u"data\\a.doc", false},
      {u"dir\\__vek_x", u"dir\\__vek_x", true},  // named exactly, not by a wildcard
      {u"*.tmp", u"__vek_a.tmp", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(matchesMask(c.mask, c.name), c.matches)
        << show(c.mask) << " vs " << show(c.name);
  }
}

// The result is the one-based position of the mask, and 0 means no match. "SETUP.EXE" fits both
// the second and the third mask, and the earlier one wins.
TEST(SelectEntryTest, FirstMatchingMask) {
  NameList masks;
  masks.add(u"*.doc");
  masks.add(u"setup.exe");
  masks.add(u"*");
  bool exact = true;
  char16_t mask[8] = u"junk";
  EXPECT_EQ(selectEntry(masks, u"SETUP.EXE", &exact, mask, 8), 2u);
  EXPECT_TRUE(exact);
  EXPECT_EQ(std::u16string(mask), u"setup.e");  // bounded copy
  // Only "*" fits here, so `exact` has to change from true to false and the mask text from the
  // previous call has to be replaced.
  EXPECT_EQ(selectEntry(masks, u"a\\b.txt", &exact, mask, 8), 3u);
  EXPECT_FALSE(exact);
  EXPECT_EQ(std::u16string(mask), u"*");
  // Both outputs are optional: null pointers with size 0 leave just the position.
  EXPECT_EQ(selectEntry(masks, u"x.doc", nullptr, nullptr, 0), 1u);
}

TEST(SelectEntryTest, TheDefaultMask) {
  NameList masks;
  masks.add(u"*");
  char16_t mask[kPathSize] = u"junk";
  bool exact = true;
  EXPECT_EQ(selectEntry(masks, u"dir\\__VEK_setup.tmp", &exact, mask, kPathSize), 0u);
  EXPECT_EQ(std::u16string(mask), u"");  // emptied even without a match
  // The "__vek_" prefix excludes an entry only when it begins the last part of the name, so a
  // folder called that way does not matter.
  EXPECT_EQ(selectEntry(masks, u"__vek_dir\\file", &exact, mask, kPathSize), 1u);
  EXPECT_FALSE(exact);

  // A name may have kPathSize - 1 units, which leaves one for the terminator. One unit more and
  // nothing is selected, although "*" would fit a name of any length.
  const std::u16string longest(kPathSize - 1, u'n');
  EXPECT_EQ(selectEntry(masks, longest.c_str(), &exact, mask, kPathSize), 1u);
  const std::u16string tooLong(kPathSize, u'n');
  EXPECT_EQ(selectEntry(masks, tooLong.c_str(), &exact, mask, kPathSize), 0u);

  NameList none;
  EXPECT_EQ(selectEntry(none, u"a", &exact, mask, kPathSize), 0u);
}

}  // namespace

}  // namespace vek
