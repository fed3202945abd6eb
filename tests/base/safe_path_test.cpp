#include "base/safe_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/full_path.h"
#include "base/path_names.h"

#include "show_wide.h"

namespace vek {

namespace {

constexpr const char16_t* kDestination = u"C:\\dest";

// Walks a path relative to a folder the way Windows may read it and tells
// whether it stays inside. Windows drops trailing dots and spaces of path
// components, so a component made only of dots and spaces counts as the
// parent when it starts with two dots and as the folder itself otherwise.
bool walkStaysInside(const std::u16string& relative) {
  int depth = 0;
  size_t begin = 0;
  while (begin <= relative.size()) {
    size_t end = relative.find_first_of(u"\\/", begin);
    if (end == std::u16string::npos) end = relative.size();
    const std::u16string component = relative.substr(begin, end - begin);
    begin = end + 1;
    if (component.empty()) continue;
    if (component.find_first_not_of(u". ") == std::u16string::npos) {
      if (component.compare(0, 2, u"..") == 0 && --depth < 0) return false;
      continue;
    }
    depth++;
  }
  return true;
}

// Extracts `name` under kDestination and checks that the result cannot
// leave it: by the walk above and by the system's own path resolution.
void expectInsideDestination(const char16_t* name, const char16_t* safe) {
  const std::u16string prefix = std::u16string(kDestination) + u"\\";
  ASSERT_FALSE(isRootedPath(safe)) << show(safe);
  ASSERT_FALSE(isDrivePath(safe)) << show(safe);
  char16_t joined[kPathSize];
  joinPath(kDestination, safe, joined, kPathSize);
  const std::u16string path(joined);
  ASSERT_EQ(path.compare(0, prefix.size(), prefix), 0) << show(path);
  EXPECT_TRUE(walkStaysInside(path.substr(prefix.size()))) << show(path);

  char16_t full[kPathSize];
  fullPathName(joined, full, kPathSize);
  const std::u16string resolved(full);
  EXPECT_TRUE(resolved == kDestination || resolved.compare(0, prefix.size(), prefix) == 0)
      << show(resolved) << " from " << show(name);
}

struct SafeCase {
  std::u16string name;
  std::u16string expected;
};

void checkCases(const std::vector<SafeCase>& cases) {
  for (const SafeCase& c : cases) {
    SCOPED_TRACE(show(c.name));
    char16_t buffer[kPathSize];
    const char16_t* result = toSafeRelativePath(c.name.c_str(), buffer);
    // The result is the tail of the name itself.
    EXPECT_GE(result, c.name.c_str());
    EXPECT_LE(result, c.name.c_str() + std::u16string(c.name.c_str()).size());
    EXPECT_EQ(std::u16string(result), c.expected);
    EXPECT_EQ(std::u16string(buffer), c.expected);
    expectInsideDestination(c.name.c_str(), buffer);
  }
}

TEST(SafeRelativePathTest, KnownNames) {
  checkCases({
      {u"..\\..\\a\\b", u"a\\b"},
      {u"C:\\dir\\f", u"dir\\f"},
      {u"\\\\srv\\share\\f", u"f"},
      {u"a\\..\\..\\b", u"b"},
      {u".\\x", u"x"},
      {u"./x", u"x"},
      {u".hidden", u".hidden"},
      {u"..name", u"..name"},
      {u"..", u""},
      {u"a\\..", u"a\\.."},  // no separator after the dots: it resolves to the destination
      {u"...x", u"...x"},
      {u"/x", u"x"},
      {u"plain\\name.txt", u"plain\\name.txt"},
      {u"", u""},
  });
}

TEST(SafeRelativePathTest, HostileNamesStayInside) {
  checkCases({
      // Absolute and drive-relative.
      {u"\\x", u"x"},
      {u"\\\\\\\\x", u"x"},
      {u"C:\\x", u"x"},
      {u"C:/x", u"x"},
      {u"C:x", u"x"},
      {u"C:..\\x", u"x"},
      {u"C:\\..\\x", u"x"},
      {u"C:C:\\x", u"x"},
      {u"..\\C:\\..\\x", u"x"},
      {u"x\\C:\\..\\..\\y", u"y"},
      // Shares and device namespaces.
      {u"\\\\srv\\share\\x", u"x"},
      {u"//srv/share/x", u"srv/share/x"},
      {u"\\\\?\\C:\\x", u"x"},
      {u"\\\\.\\C:\\..\\x", u"x"},
      {u"\\\\?\\UNC\\srv\\share\\x", u"srv\\share\\x"},
      {u"\\\\?\\C:", u"?\\C:"},
      {u"C:\\\\?\\D:\\x", u"x"},
      // Parent references in every position, with both separators.
      {u"..\\..\\x", u"x"},
      {u"../../x", u"x"},
      {u"..\\../..\\x", u"x"},
      {u"\\..\\x", u"x"},
      {u"a/../../b", u"b"},
      {u"a\\b\\..\\..\\..\\c", u"c"},
      {u"./.././x", u"x"},
      {u"a\\./..\\b", u"b"},
      {u"..\\", u""},
      {u"a\\..\\..", u""},
      {u"a/b/../../..", u""},
      // Components that Windows turns into `..` by dropping dots and spaces.
      {u"...", u""},
      {u"....", u""},
      {u".. ", u""},
      {u"..  \\..\\x", u"x"},
      {u".. .\\x", u"x"},
      {u"...\\x", u"x"},
      {u"a\\.. \\..\\..\\x", u"x"},
      {u"a\\...\\..\\b", u"b"},
      {u"a\\.. ", u"a\\.. "},
      {u"x\\.. \\.. \\.. ", u""},
      {u"a\\b\\.. .", u"a\\b\\.. ."},
      {u"a\\b\\.. .\\.. ", u""},
      {u" ..\\x", u" ..\\x"},  // a leading space is kept by Windows: an ordinary name
  });
}

TEST(SafeRelativePathTest, EmbeddedNulEndsTheName) {
  const std::u16string hidden(u"safe\0\\..\\..\\x", 13);
  EXPECT_EQ(std::u16string(toSafeRelativePath(hidden.c_str())), u"safe");
  const std::u16string dots(u"..\0\\x", 5);
  EXPECT_EQ(std::u16string(toSafeRelativePath(dots.c_str())), u"");
}

TEST(SafeRelativePathTest, OverlongNamesStayInside) {
  const std::vector<std::u16string> names = {
      std::u16string(3000, u'.') + u"x",                  // cut inside a run of dots
      std::u16string(2044, u'x') + u"\\..y",              // cut right after `..`
      std::u16string(2043, u'x') + u"\\.. z",             // cut after `.. `
      u"a\\" + std::u16string(2100, u'b'),
      [] {
        std::u16string s;
        for (int i = 0; i < 1500; i++) s += u"..\\";
        return s + u"x";
      }(),
      [] {
        std::u16string s;
        for (int i = 0; i < 700; i++) s += u"d\\";
        return s + u"..\\..\\..\\x";
      }(),
  };
  for (const std::u16string& name : names) {
    SCOPED_TRACE(show(name.substr(0, 16)));
    char16_t buffer[kPathSize];
    toSafeRelativePath(name.c_str(), buffer);
    EXPECT_LT(std::u16string(buffer).size(), kPathSize);
    expectInsideDestination(name.c_str(), buffer);
  }
  char16_t buffer[kPathSize];
  toSafeRelativePath(names[0].c_str(), buffer);
  EXPECT_EQ(std::u16string(buffer), u"");
  toSafeRelativePath(names[1].c_str(), buffer);
  EXPECT_EQ(std::u16string(buffer), std::u16string(2044, u'x') + u"\\");
  toSafeRelativePath(names[4].c_str(), buffer);
  EXPECT_EQ(std::u16string(buffer), u"x");
}

}  // namespace

}  // namespace vek
