/*
 * Checks two ways of making a name absolute. makeLongPath puts the long-path prefix in front,
 * leaves ".." alone and fails if the buffer is too small. fullPathName resolves "." and ".." and
 * cuts the result to the buffer instead. Expected values for relative names are built from the
 * current directory at run time, so the tests do not depend on the folder they start in.
 */
#include "base/full_path.h"

#include <gtest/gtest.h>

#include <string>

#include "base/path_names.h"

#include "show_wide.h"

namespace vek {

namespace {

std::u16string current() {
  char16_t buffer[kPathSize];
  EXPECT_TRUE(currentDirectory(buffer, kPathSize));
  return buffer;
}

TEST(MakeLongPathTest, QualifiedNames) {
  struct Case {
    const char16_t* name;
    size_t size;
    bool ok;
    const char16_t* expected;
  };
  // A drive path gains four characters. A share name trades its two leading backslashes for an
  // eight-character prefix, so 8 characters become 14 and need a size of 15 with the terminator.
  const Case cases[] = {
      {u"C:\\a", kPathSize, true, u"\\\\?\\C:\\a"},
      {u"C:\\a", 9, true, u"\\\\?\\C:\\a"},  // length 4 + 4 < 9
      {u"C:\\a", 8, false, u""},             // size == length + 4
      {u"\\\\s\\sh\\a", kPathSize, true, u"\\\\?\\UNC\\s\\sh\\a"},
      {u"\\\\s\\sh\\a", 15, true, u"\\\\?\\UNC\\s\\sh\\a"},
      {u"\\\\s\\sh\\a", 14, false, u""},
      {u"", kPathSize, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.name));
    char16_t buffer[kPathSize] = u"";
    EXPECT_EQ(makeLongPath(c.name, buffer, c.size), c.ok) << c.size;
    if (c.ok) {
      EXPECT_EQ(std::u16string(buffer), c.expected);
    }
  }
}

TEST(MakeLongPathTest, RelativeNamesUseTheCurrentDirectory) {
  std::u16string folder = current();
  // Only a root folder already ends in a backslash; a second one would spoil the expected names.
  if (folder.back() != u'\\') folder += u'\\';
  char16_t buffer[kPathSize];
  ASSERT_TRUE(makeLongPath(u"a\\..\\b", buffer, kPathSize));
  EXPECT_EQ(std::u16string(buffer), u"\\\\?\\" + folder + u"a\\..\\b");  // `..` is kept
  ASSERT_TRUE(makeLongPath(u".\\c", buffer, kPathSize));
  EXPECT_EQ(std::u16string(buffer), u"\\\\?\\" + folder + u"c");
  // A name that starts with a backslash takes only the drive, the first two characters, from the
  // current directory.
  ASSERT_TRUE(makeLongPath(u"\\r", buffer, kPathSize));
  EXPECT_EQ(std::u16string(buffer), u"\\\\?\\" + folder.substr(0, 2) + u"\\r");
  // The limit counts the whole name, before a leading .\ goes.
  const size_t needed = 4 + folder.size() + 3;
  // The 3 stands for the characters of ".\c". The result is two characters shorter, yet the size
  // must exceed the full count.
  EXPECT_FALSE(makeLongPath(u".\\c", buffer, needed));
  EXPECT_TRUE(makeLongPath(u".\\c", buffer, needed + 1));
}

TEST(FullPathNameTest, ResolvesAgainstTheCurrentDirectory) {
  const std::u16string folder = current();
  const std::u16string base = folder.back() == u'\\' ? folder : folder + u'\\';
  struct Case {
    const char16_t* name;
    std::u16string expected;
  };
  // ".." cannot climb above the root, which is "C:\" for a drive and server plus share for a
  // network name. A trailing separator is kept.
  const Case cases[] = {
      {u"a", base + u"a"},
      {u"a\\.\\b\\..\\c", base + u"a\\c"},
      {u"a/b/", base + u"a\\b\\"},
      {u"C:\\x\\..\\y\\.\\z", u"C:\\y\\z"},
      {u"C:\\..\\..\\y", u"C:\\y"},
      {u"C:/p/q", u"C:\\p\\q"},
      {u"\\\\srv\\share\\a\\..\\b", u"\\\\srv\\share\\b"},
      {u"\\\\srv\\share\\..\\b", u"\\\\srv\\share\\b"},
  };
  for (const Case& c : cases) {
    char16_t buffer[kPathSize];
    fullPathName(c.name, buffer, kPathSize);
    EXPECT_EQ(std::u16string(buffer), c.expected) << show(c.name);
  }
}

TEST(FullPathNameTest, EmptyAndInPlace) {
  // The old content proves that an empty or null name clears the buffer and does not just leave it
  // alone.
  char16_t buffer[kPathSize] = u"old";
  fullPathName(u"", buffer, kPathSize);
  EXPECT_EQ(std::u16string(buffer), u"");
  fullPathName(nullptr, buffer, kPathSize);
  EXPECT_EQ(std::u16string(buffer), u"");
  char16_t name[kPathSize] = u"C:\\a\\..\\b";
  fullPathName(name, name, kPathSize);
  EXPECT_EQ(std::u16string(name), u"C:\\b");
  // Five places give four characters and the terminator: "C:\a".
  char16_t cut[5];
  fullPathName(u"C:\\abc\\def", cut, 5);
  EXPECT_EQ(std::u16string(cut), u"C:\\a");
}

}  // namespace

}  // namespace vek
