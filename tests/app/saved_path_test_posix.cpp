/*
 * Checks how destinations are remembered in a per-user text file with one name, tab and value per
 * line. The fixture points the configuration variables at a scratch folder, so the tests can write
 * through the real functions and compare the file byte by byte. Later tests cover where the file
 * is placed, input that is refused, and the storeSavedPath and loadSavedPath pair that works
 * through sfx.
 */
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../base/show_wide.h"
#include "app/saved_path.h"
#include "app_fixture.h"
#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

// The user's configuration folder in a fresh temporary folder.
class SavedPathFileTest : public AppTest {
 protected:
  // The old variables must be saved before setenv replaces them, otherwise TearDown would restore
  // the scratch path. Removing the folder first clears what an interrupted run may have left.
  void SetUp() override {
    AppTest::SetUp();
    root_ = fs::temp_directory_path() /
            ("vek-saved-path-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    keep("XDG_CONFIG_HOME", savedConfig_);
    keep("HOME", savedHome_);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  void TearDown() override {
    restore("XDG_CONFIG_HOME", savedConfig_);
    restore("HOME", savedHome_);
    fs::remove_all(root_);
  }

  fs::path file() const { return root_ / "config" / "vek" / "saved-paths"; }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The remembered destination, or nothing.
  static std::optional<std::u16string> read(const char16_t* name) {
    // The marker text shows that a failed read leaves the caller's buffer alone, which callers
    // holding a default path there rely on.
    char16_t buffer[kPathSize] = u"untouched";
    if (!readSavedPathValue(name, buffer, kPathSize)) {
      EXPECT_EQ(std::u16string(buffer), u"untouched");
      return std::nullopt;
    }
    return std::u16string(buffer);
  }

  fs::path root_;

 private:
  // The value is copied because the pointer from getenv may become invalid after setenv. An unset
  // variable leaves the optional empty, so restore can tell it from one set to an empty text and
  // unset it again.
  static void keep(const char* name, std::optional<std::string>& saved) {
    const char* value = getenv(name);
    if (value != nullptr) saved = value;
  }
  static void restore(const char* name, const std::optional<std::string>& saved) {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> savedConfig_;
  std::optional<std::string> savedHome_;
};

TEST_F(SavedPathFileTest, KeepsOneLinePerNameAndTheLatestValueWins) {
  EXPECT_EQ(read(u"C%%Apps%Tool"), std::nullopt);
  writeSavedPathValue(u"C%%Apps%Tool", u"/first");
  writeSavedPathValue(u"Other", u"/srv/\u00e9t\u00e9 \u4e2d");
  writeSavedPathValue(u"C%%Apps%Tool", u"/second");
  EXPECT_EQ(read(u"C%%Apps%Tool"), u"/second");
  EXPECT_EQ(read(u"Other"), u"/srv/\u00e9t\u00e9 \u4e2d");
  EXPECT_EQ(read(u"C%%Apps"), std::nullopt);
  // Writing a name again removes its old line and appends the new one, so Other now comes first
  // although it was written second. The text is stored as UTF-8.
  EXPECT_EQ(contents(file()), "Other\t/srv/\xc3\xa9t\xc3\xa9 \xe4\xb8\xad\nC%%Apps%Tool\t/second\n");
  // Private to the user; no temporary file is left beside it.
  EXPECT_EQ(fs::status(file().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SavedPathFileTest, ReadsTheLastLineOfANameAndKeepsLinesItDoesNotKnow) {
  fs::create_directories(file().parent_path());
  // A occurs twice and is also the start of AB, so the read has to compare whole names. The last
  // line has no line end; the next write must add one before appending A, or the two lines would
  // run together.
  std::ofstream(file(), std::ios::binary) << "A\t/one\nnot a pair\nA\t/two\nAB\t/three";
  EXPECT_EQ(read(u"A"), u"/two");
  EXPECT_EQ(read(u"AB"), u"/three");
  writeSavedPathValue(u"A", u"/four");
  EXPECT_EQ(contents(file()), "not a pair\nAB\t/three\nA\t/four\n");
}

TEST_F(SavedPathFileTest, WithoutXdgConfigHomeTheFileIsInHomeConfig) {
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", root_.c_str(), 1);
  writeSavedPathValue(u"Name", u"/dest");
  EXPECT_EQ(contents(root_ / ".config" / "vek" / "saved-paths"), "Name\t/dest\n");
  // A relative XDG_CONFIG_HOME does not count either.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(read(u"Name"), u"/dest");
}

// A refused write has to leave the earlier value in place, so /kept is stored first.
TEST_F(SavedPathFileTest, WhatCannotBeStoredIsIgnored) {
  writeSavedPathValue(u"Name", u"/kept");
  // A line break would split the line; a tab in a name would move the field.
  writeSavedPathValue(u"Name", u"/two\nlines");
  writeSavedPathValue(u"Na\tme", u"/dest");
  EXPECT_EQ(contents(file()), "Name\t/kept\n");

  // No folder can be made where a file stands.
  fs::remove_all(root_ / "config");
  fs::create_directories(root_ / "config");
  std::ofstream(root_ / "config" / "vek") << "a file";
  writeSavedPathValue(u"Name", u"/dest");
  EXPECT_EQ(read(u"Name"), std::nullopt);
  EXPECT_EQ(contents(root_ / "config" / "vek"), "a file");
}

TEST_F(SavedPathFileTest, SavePathRemembersTheDestinationOfItsDefault) {
  // Each colon, backslash and slash of the key becomes a percent sign, so C:\Apps/Tool is stored
  // under C%%Apps%Tool.
  copyBounded(sfx.savedPathKey, u"C:\\Apps/Tool", kPathSize);
  storeSavedPath(u"/elsewhere");
  EXPECT_FALSE(fs::exists(file())) << "stored without SavePath";

  sfx.savePathEnabled = true;
  storeSavedPath(u"/elsewhere");
  EXPECT_EQ(read(u"C%%Apps%Tool"), u"/elsewhere");
  // The buffer starts with the default destination, and loading replaces it with the remembered
  // one.
  char16_t destination[kPathSize] = u"C:\\Apps/Tool";
  loadSavedPath(destination);
  EXPECT_EQ(std::u16string(destination), u"/elsewhere");
}

}  // namespace

}  // namespace vek
