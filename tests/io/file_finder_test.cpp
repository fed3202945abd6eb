/*
 * Runs folder searches and single-name lookups against a small tree built in a temporary folder.
 * Test patterns are written relative to that folder: names() joins the two, steps a FileFinder to
 * its end and hands back shortened, sorted names for comparison. makeTree() has to come before a
 * search that expects its entries. The later tests call next() or findOne() themselves, to look at
 * the fields of an entry, at restarting a finder and at the searchFailed flag.
 */
#include "io/file_finder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "file_test_fixture.h"
#include "io/file_attributes.h"

namespace vek {

namespace {

class FileFinderTest : public FileTest {
 protected:
  // Names found for a pattern under the temporary folder, without the
  // folder, sorted; `failed` receives searchFailed after the last step.
  std::vector<std::u16string> names(const char16_t* pattern, bool* failed = nullptr) {
    FileFinder finder;
    finder.setPattern(folder.path(pattern).c_str());
    std::vector<std::u16string> found;
    FoundFile entry;
    while (finder.next(&entry)) {
      // Entry names carry the whole path. With a folder path of 10 characters, substr(11) drops it
      // together with the separator, leaving "a.txt" or "sub\inner.txt".
      found.push_back(std::u16string(entry.name).substr(folder.path().size() + 1));
    }
    if (failed) *failed = entry.searchFailed;
    // The order of a search is up to the file system. Sorting goes by code unit, so expected lists
    // must put ".hidden" before "B.TXT" and capitals before small letters.
    std::sort(found.begin(), found.end());
    return found;
  }

  void makeTree() {
    folder.makeFile(u"a.txt", "aaaa");
    folder.makeFile(u"B.TXT", "bb");
    folder.makeFile(u"c.dat", "c");
    folder.makeFile(u"noext", "");
    folder.makeFile(u".hidden", "h");
    folder.makeFolder(u"sub");
    // Lies one level down, so a search for "*" that descended into folders would show it as an
    // extra entry.
    folder.makeFile(u"sub\\inner.txt", "i");
  }
};

using Names = std::vector<std::u16string>;

struct PatternCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* label;
  const char16_t* pattern;
  Names found;
};

class FileFinderPatternTest : public FileFinderTest,
                              public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FileFinderPatternTest, ListsTheMatchingEntries) {
  makeTree();
  // Starts as true, so the check below passes only if the search itself reported false.
  bool failed = true;
  EXPECT_EQ(names(GetParam().pattern, &failed), GetParam().found);
  EXPECT_FALSE(failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFinderPatternTest,
    ::testing::Values(
        PatternCase{"All", u"*", Names{u".hidden", u"B.TXT", u"a.txt", u"c.dat", u"noext", u"sub"}},
        PatternCase{"StarDotStar", u"*.*",
                    Names{u".hidden", u"B.TXT", u"a.txt", u"c.dat", u"noext", u"sub"}},
        PatternCase{"ExtensionIgnoringCase", u"*.txt", Names{u"B.TXT", u"a.txt"}},
        PatternCase{"QuestionMark", u"?.dat", Names{u"c.dat"}},
        PatternCase{"OneNamedEntry", u"sub", Names{u"sub"}},
        PatternCase{"InASubfolder", u"sub\\*", Names{u"sub\\inner.txt"}},
        PatternCase{"SlashInThePattern", u"sub/*.txt", Names{u"sub/inner.txt"}},
        PatternCase{"NothingMatches", u"none*", Names{}},
        PatternCase{"MissingName", u"none", Names{}},
        PatternCase{"MissingFolder", u"none\\*", Names{}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileFinderTest, AnEmptyFolderYieldsNothing) {
  // The folder's own "." and ".." entries must not be reported either.
  folder.makeFolder(u"empty");
  EXPECT_EQ(names(u"empty\\*"), Names{});
}

TEST_F(FileFinderTest, FillsSizeAttributesAndTimes) {
  makeTree();
  FileFinder finder;
  finder.setPattern(folder.path(u"*").c_str());
  FoundFile entry;
  // Counts the entries, five files and "sub", so that a loop that ends early cannot pass
  // unnoticed.
  int seen = 0;
  while (finder.next(&entry)) {
    seen++;
    const std::u16string name = std::u16string(entry.name).substr(folder.path().size() + 1);
    EXPECT_EQ(entry.isDirectory, name == u"sub") << testing::PrintToString(name);
    EXPECT_EQ(entry.isDirectory, (entry.attributes & kAttrDirectory) != 0);
    EXPECT_FALSE(entry.isReparsePoint);
    EXPECT_TRUE(entry.mtime.isSet());
    if (name == u"a.txt") {
      EXPECT_EQ(entry.size, 4u);
    }
    if (name == u"B.TXT") {
      EXPECT_EQ(entry.size, 2u);
    }
  }
  EXPECT_EQ(seen, 6);
}

TEST_F(FileFinderTest, ANewPatternStartsOver) {
  makeTree();
  FileFinder finder;
  FoundFile entry;
  // Without a pattern there is nothing to search, and next() answers false.
  EXPECT_FALSE(finder.next(&entry));
  finder.setPattern(folder.path(u"*.dat").c_str());
  ASSERT_TRUE(finder.next(&entry));
  EXPECT_FALSE(finder.next(&entry));
  // A finished search stays finished when asked again, until setPattern() gives it a new start.
  EXPECT_FALSE(finder.next(&entry));
  finder.setPattern(folder.path(u"c.*").c_str());
  ASSERT_TRUE(finder.next(&entry));
  EXPECT_EQ(entry.name, folder.path(u"c.dat"));
}

TEST_F(FileFinderTest, FindOneLooksUpOneName) {
  makeTree();
  FoundFile found;
  ASSERT_TRUE(findOne(folder.path(u"sub\\inner.txt").c_str(), &found));
  EXPECT_EQ(found.name, folder.path(u"sub\\inner.txt"));
  EXPECT_EQ(found.size, 1u);
  EXPECT_FALSE(found.isDirectory);
  ASSERT_TRUE(findOne(folder.path(u"sub").c_str(), &found));
  EXPECT_TRUE(found.isDirectory);

  // Set beforehand to show that a lookup that finds nothing clears the flag: a missing name is not
  // a failed search.
  found.searchFailed = true;
  // Two files in the tree match this pattern, yet findOne() refuses wildcards and does not pick
  // one of them.
  EXPECT_FALSE(findOne(folder.path(u"*.txt").c_str(), &found));
  EXPECT_FALSE(found.searchFailed);
  EXPECT_FALSE(findOne(folder.path(u"none").c_str(), &found));
  EXPECT_FALSE(found.searchFailed);
  EXPECT_FALSE(findOne(folder.path(u"none\\deeper").c_str(), &found));
  EXPECT_FALSE(found.searchFailed);
}

}  // namespace

}  // namespace vek
