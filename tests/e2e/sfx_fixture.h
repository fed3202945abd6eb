#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../vekpack/archive_checker.h"
#include "../vekpack/scratch_folder.h"
#include "file_state.h"
#include "run_program.h"

namespace vek {

// An item of a folder tree as the tests compare it.
struct TreeItem {
  bool folder = false;
  std::string contents;
  FileState state;
};
// Names relative to the root, `/` between components.
using TreeContents = std::map<std::string, TreeItem>;
TreeContents readTree(const std::filesystem::path& root);

// Differences between an extracted tree and its source: names, kinds,
// contents, modification times and read-only attributes of files, and the
// access and creation times the archive holds, where the system keeps them.
std::vector<std::string> compareTrees(const TreeContents& source, const TreeContents& extracted,
                                      const CheckedArchive& archive);

// The real programs: vekpack builds self-extractors from the console
// front-end, which then runs in a scratch folder with piped answers.
class SfxTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // `vekpack create -q OPTIONS --sfx <front-end> SFX TREE`, run in the
  // scratch folder; it must succeed.
  void makeSfx(const std::string& sfx, const std::string& tree, const std::vector<std::string>& options = {});
  // Runs SFX with -dDESTINATION (relative names, in the scratch folder)
  // and `answers` on its standard input.
  ProgramResult extract(const std::string& sfx, const std::string& destination, const std::string& answers = "");
  // The archive inside a self-extractor.
  CheckedArchive archiveOf(const std::string& sfx);

  // A tree with folders, an empty folder, an empty file, a read-only file,
  // names with blanks and non-ASCII letters, text and binary contents, and
  // set times on every file; `extraFiles` more small files spread over
  // folders.
  void makeTree(const std::string& tree, size_t extraFiles = 0);

  ScratchFolder scratch;
  std::filesystem::path vekpack;
  std::string module;  // the front-end's copy in the scratch folder
};

// The program named by an environment variable of the test run, made
// absolute; empty when the variable is not set.
std::filesystem::path programFromEnvironment(const char* variable);

// Lines of text that compress well.
std::string textContents(size_t lines, uint32_t seed);
// Times given to the files of a test tree: multiples of 100 ns, as archives keep them.
inline constexpr uint64_t kTreeModified = 132000000001234500ULL;
inline constexpr uint64_t kTreeAccessed = 132100000005678900ULL;
inline constexpr uint64_t kTreeCreated = 131900000009876500ULL;

}  // namespace vek
