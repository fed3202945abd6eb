/*
 * Checks the path helpers against tables of literal paths: classifying a path, taking its name,
 * directory, extension or root, and editing or joining paths in a buffer. The helpers differ when
 * room is short: directoryPart, replaceFileName and joinPath cut the text, addTrailingSeparator
 * leaves it alone and rootPrefix gives an empty string.
 */
#include "base/path_names.h"

#include <gtest/gtest.h>

#include <string>

#include "show_wide.h"

namespace vek {

namespace {

TEST(PathTestsTest, ClassifyPaths) {
  struct Case {
    const char16_t* path;
    bool drive, qualified, rooted;
  };
  // A drive needs a letter before the colon, so 1:\a has none. C:a has a drive but is neither
  // qualified nor rooted. A share is qualified only when written with backslashes; //srv/s is
  // merely rooted.
  const Case cases[] = {
      {u"C:\\a", true, true, true},    {u"c:/a", true, true, true},
      {u"C:a", true, false, false},    {u"1:\\a", false, false, false},
      {u"\\\\srv\\s", false, true, true}, {u"//srv/s", false, false, true},
      {u"\\a", false, false, true},    {u"/a", false, false, true},
      {u"a\\b", false, false, false},  {u"", false, false, false},
      {u"C", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.path));
    EXPECT_EQ(isDrivePath(c.path), c.drive);
    EXPECT_EQ(isQualifiedPath(c.path), c.qualified);
    EXPECT_EQ(isRootedPath(c.path), c.rooted);
  }
  EXPECT_TRUE(hasWildcards(u"a*"));
  EXPECT_TRUE(hasWildcards(u"a?b"));
  EXPECT_FALSE(hasWildcards(u"ab"));
  EXPECT_FALSE(hasWildcards(nullptr));
}

TEST(PathPartsTest, FileNameAndDirectory) {
  struct Case {
    const char16_t* path;
    const char16_t* fileName;
    const char16_t* directory;
  };
  // The name starts after the last separator, or after the drive's colon as in C:x. A lone colon
  // has no drive letter before it and stays part of the name.
  const Case cases[] = {
      {u"a\\b\\c.txt", u"c.txt", u"a\\b\\"}, {u"a/b", u"b", u"a/"},
      {u"C:x", u"x", u"C:"},                 {u"C:\\x", u"x", u"C:\\"},
      {u"x", u"x", u""},                     {u"dir\\", u"", u"dir\\"},
      {u"", u"", u""},                       {u":", u":", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.path));
    EXPECT_EQ(std::u16string(fileNamePart(c.path)), c.fileName);
    char16_t directory[kPathSize];
    directoryPart(c.path, directory, kPathSize);
    EXPECT_EQ(std::u16string(directory), c.directory);
  }
  char16_t cut[3];
  directoryPart(u"abc\\d", cut, 3);
  EXPECT_EQ(std::u16string(cut), u"ab");
}

TEST(PathPartsTest, Extensions) {
  const char16_t* name = u"dir.x\\file.tar.GZ";
  // The result points at the last dot itself, index 14 here. hasExtension takes its text without
  // the dot and ignores case.
  EXPECT_EQ(extensionOf(name), name + 14);
  EXPECT_TRUE(hasExtension(name, u"gz"));
  EXPECT_FALSE(hasExtension(name, u"tar"));
  EXPECT_EQ(extensionOf(u"dir.x\\file"), nullptr);  // the folder's dot does not count
  EXPECT_EQ(extensionOf(nullptr), nullptr);
  EXPECT_FALSE(hasExtension(u"file", u""));
  const char16_t* empty = u"";
  // An empty string has no last character, so its start is returned.
  EXPECT_EQ(lastCharOf(empty), empty);
  const char16_t* abc = u"abc";
  EXPECT_EQ(lastCharOf(abc), abc + 2);
}

TEST(PathPartsTest, RemoveFileName) {
  struct Case {
    const char16_t* path;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"a\\b", u"a"},      {u"C:\\a", u"C:\\"}, {u"\\a", u"\\"},       {u"C:a", u"C:"},
      {u"a", u""},          {u"", u""},          {u"C:\\a\\b", u"C:\\a"}, {u"a/b/c", u"a/b"},
      {u"\\\\srv\\sh\\f", u"\\\\srv\\sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.path));
    char16_t path[32];
    // copy writes no terminator, so the next statement adds it.
    std::u16string(c.path).copy(path, 31);
    path[std::u16string(c.path).size()] = 0;
    removeFileName(path);
    EXPECT_EQ(std::u16string(path), c.expected);
  }
}

TEST(PathPartsTest, ReplaceFileNameStaysInSize) {
  char16_t path[8] = u"ab\\cd";
  replaceFileName(path, u"xyz", 8);
  EXPECT_EQ(std::u16string(path), u"ab\\xyz");
  replaceFileName(path, u"longname", 8);
  EXPECT_EQ(std::u16string(path), u"ab\\long");
  char16_t full[4] = u"abc";
  replaceFileName(full, u"x", 0);  // no room at all: untouched
  EXPECT_EQ(std::u16string(full), u"abc");
}

TEST(PathPartsTest, AddTrailingSeparator) {
  struct Case {
    const char16_t* path;
    size_t size;
    const char16_t* expected;
  };
  // Only a backslash counts as already present, so a/ gets one as well. With separator and
  // terminator ab needs 4, so size 3 leaves it unchanged.
  const Case cases[] = {
      {u"a", 8, u"a\\"}, {u"a\\", 8, u"a\\"}, {u"a/", 8, u"a/\\"},
      {u"", 8, u""},     {u"ab", 3, u"ab"},   {u"ab", 4, u"ab\\"},
  };
  for (const Case& c : cases) {
    char16_t path[8];
    std::u16string(c.path).copy(path, 7);
    path[std::u16string(c.path).size()] = 0;
    addTrailingSeparator(path, c.size);
    EXPECT_EQ(std::u16string(path), c.expected) << c.size;
  }
}

TEST(PathPartsTest, JoinPath) {
  char16_t buffer[kPathSize];
  joinPath(u"C:\\dest", u"a\\b", buffer, kPathSize);
  EXPECT_EQ(std::u16string(buffer), u"C:\\dest\\a\\b");
  joinPath(u"C:\\dest\\", u"a", buffer, kPathSize);
  EXPECT_EQ(std::u16string(buffer), u"C:\\dest\\a");
  // An empty folder adds no separator; one would turn the relative name into a rooted path.
  joinPath(u"", u"a", buffer, kPathSize);
  EXPECT_EQ(std::u16string(buffer), u"a");
  joinPath(u"dir", u"name", buffer, 6);
  EXPECT_EQ(std::u16string(buffer), u"dir\\n");
  // The buffer may be one of the inputs.
  char16_t in[kPathSize] = u"base";
  joinPath(in, u"x", in, kPathSize);
  EXPECT_EQ(std::u16string(in), u"base\\x");
  // Never more than a path buffer, whatever the size says.
  std::u16string longName(3000, u'n');
  std::u16string big(4000, u'?');
  joinPath(u"d", longName.c_str(), big.data(), big.size());
  EXPECT_EQ(std::u16string(big.c_str()).size(), kPathSize - 1);
}

TEST(PathPartsTest, RootPrefix) {
  struct Case {
    const char16_t* path;
    size_t size;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"c:\\a\\b", 16, u"c:\\"},
      {u"C:a", 16, u"C:\\"},
      {u"\\\\srv\\share\\a\\b", 32, u"\\\\srv\\share\\"},
      {u"\\\\srv\\share", 32, u"\\\\srv\\share"},
      {u"\\\\srv\\share\\a", 12, u""},  // the root needs 13 characters
      {u"\\\\srv\\share\\a", 13, u"\\\\srv\\share\\"},
      {u"\\a", 16, u""},
      {u"a\\b", 16, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.path));
    char16_t buffer[32];
    rootPrefix(c.path, buffer, c.size);
    EXPECT_EQ(std::u16string(buffer), c.expected) << c.size;
  }
}

}  // namespace

}  // namespace vek
