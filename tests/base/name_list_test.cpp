/*
 * Checks that a NameList gives its strings back in the order they were added, through one read
 * position that next and nextCopy share.
 */
#include "base/name_list.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

TEST(NameListTest, KeepsStringsInOrder) {
  NameList list;
  list.add(u"first");
  list.add(nullptr);
  list.add(u"");
  list.add(u"last");
  EXPECT_EQ(list.count(), 4u);
  EXPECT_EQ(std::u16string(list.next()), u"first");
  // The null added second is stored as an empty string, so it is counted and read like one.
  EXPECT_EQ(std::u16string(list.next()), u"");
  EXPECT_EQ(std::u16string(list.next()), u"");
  char16_t buffer[4];
  EXPECT_TRUE(list.nextCopy(buffer, 4));
  // Room for 4 keeps three characters and the terminator, yet the whole entry is consumed.
  EXPECT_EQ(std::u16string(buffer), u"las");
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_FALSE(list.nextCopy(buffer, 4));
  EXPECT_EQ(std::u16string(buffer), u"");

  list.rewind();
  EXPECT_EQ(std::u16string(list.next()), u"first");
  list.add(u"appended");  // reading goes on where it was
  list.next();
  list.next();
  list.next();
  EXPECT_EQ(std::u16string(list.next()), u"appended");

  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.next(), nullptr);
  list.add(u"again");
  EXPECT_EQ(std::u16string(list.next()), u"again");
}

TEST(NameListTest, ManyLongNames) {
  NameList list;
  // Each string is a temporary that is gone before reading starts, so the list must hold its own
  // copy.
  for (int i = 0; i < 300; i++) list.add(std::u16string(100 + i, char16_t(u'a' + i % 26)).c_str());
  for (int i = 0; i < 300; i++) {
    const char16_t* s = list.next();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s), std::u16string(100 + i, char16_t(u'a' + i % 26)));
  }
  EXPECT_EQ(list.next(), nullptr);
}

}  // namespace

}  // namespace vek
