/*
 * Makes folder trees, packs them into self-extractors, runs those and compares what comes out with
 * what went in. SetUp finds both programs and copies the front-end into the scratch folder, so it
 * must run before makeSfx, which passes that copy to vekpack by name. For a comparison, readTree
 * turns each folder into a map keyed by relative name, and compareTrees checks two such maps
 * against each other and against the entries that archiveOf reads.
 */
#include "sfx_fixture.h"

#include <cstdlib>

namespace vek {

namespace fs = std::filesystem;

// An unset and an empty variable both give an empty path, which SetUp takes as the sign to skip.
// The path is made absolute because the program is later run with another current folder.
fs::path programFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == 0) return {};
  return fs::absolute(fs::path(value));
}

namespace {

// Forward slashes and UTF-8 on every system, since these names are also looked up among the
// archive's entries.
std::string nameOf(const fs::path& path, const fs::path& root) {
  const std::u8string name = path.lexically_relative(root).generic_u8string();
  return std::string(name.begin(), name.end());
}

const CheckedEntry* entryNamed(const CheckedArchive& archive, const std::string& name) {
  for (const CheckedEntry& entry : archive.entries) {
    if (entry.type == 2 && entry.name == name) return &entry;
  }
  return nullptr;
}

// Returns the first difference found, or an empty string for a match. The modified time is held
// against the source, but the accessed and created times against the archive's entry, where 0
// means there is nothing to compare.
std::string compareFile(const std::string& name, const TreeItem& source, const TreeItem& extracted,
                        const CheckedArchive& archive) {
  if (extracted.contents != source.contents) return name + ": contents differ";
  if (extracted.state.modified != source.state.modified) {
    return name + ": modified " + std::to_string(extracted.state.modified) + ", source " +
           std::to_string(source.state.modified);
  }
  if (extracted.state.readOnly != source.state.readOnly) return name + ": read-only attribute differs";
  const CheckedEntry* entry = entryNamed(archive, name);
  if (entry == nullptr) return name + ": not in the archive";
  if (entry->accessed != 0 && extracted.state.accessed != entry->accessed) {
    return name + ": accessed " + std::to_string(extracted.state.accessed) + ", archived " +
           std::to_string(entry->accessed);
  }
  if (entry->created != 0 && hasCreationTimes() && extracted.state.created != entry->created) {
    return name + ": created " + std::to_string(extracted.state.created) + ", archived " +
           std::to_string(entry->created);
  }
  return "";
}

}  // namespace

TreeContents readTree(const fs::path& root) {
  TreeContents tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    TreeItem item;
    item.folder = entry.is_directory();
    // The state first: reading the contents may change the access time.
    readFileState(entry.path(), &item.state);
    if (!item.folder) item.contents = readFile(entry.path());
    tree[nameOf(entry.path(), root)] = item;
  }
  return tree;
}

// The first pass finds items that are missing or differ, the second those that only the extracted
// tree has. Folders are compared by presence and kind alone.
std::vector<std::string> compareTrees(const TreeContents& source, const TreeContents& extracted,
                                      const CheckedArchive& archive) {
  std::vector<std::string> differences;
  for (const auto& [name, item] : source) {
    const auto found = extracted.find(name);
    if (found == extracted.end()) {
      differences.push_back(name + ": missing");
    } else if (found->second.folder != item.folder) {
      differences.push_back(name + ": kind differs");
    } else if (!item.folder) {
      const std::string difference = compareFile(name, item, found->second, archive);
      if (!difference.empty()) differences.push_back(difference);
    }
  }
  for (const auto& [name, item] : extracted) {
    if (source.count(name) == 0) differences.push_back(name + ": not in the source");
  }
  return differences;
}

// The same arguments give the same text, so a test can call this again for the expected contents
// instead of keeping them. Zero lines give an empty string.
std::string textContents(size_t lines, uint32_t seed) {
  static const char* const kWords[] = {"archive", "module", "folder", "extract", "entry", "window",
                                       "header",  "stream", "volume", "script",  "path",  "setup"};
  std::string text;
  uint32_t state = seed * 2246822519u + 7;
  for (size_t line = 0; line < lines; ++line) {
    for (int word = 0; word < 8; ++word) {
      state = state * 1664525u + 1013904223u;
      // The upper bits choose the word because the low bits of such a generator repeat after short
      // cycles. With seed 1 the first shifted state is 49764, and 49764 % 12 = 0 picks "archive".
      text += kWords[(state >> 16) % 12];
      text += word == 7 ? '\n' : ' ';
    }
  }
  return text;
}

void SfxTest::SetUp() {
  vekpack = programFromEnvironment("VEKPACK");
  const fs::path frontEnd = programFromEnvironment("VEK_SFX_CON");
  // The skip returns from SetUp before the copy, and GoogleTest then leaves the test body out.
  if (vekpack.empty() || frontEnd.empty()) GTEST_SKIP() << "VEKPACK and VEK_SFX_CON name the programs";
  // vekpack gets relative names only.
  module = utf8Of(frontEnd.filename());
  fs::copy_file(frontEnd, scratch.path(module));
}

// All names are relative to the scratch folder. A failed assertion leaves only this function, so
// the caller's next lines still run.
void SfxTest::makeSfx(const std::string& sfx, const std::string& tree, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"create", "-q"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"--sfx", module, sfx, tree});
  const ProgramResult result = runProgram(vekpack, arguments, scratch.path());
  ASSERT_EQ(result.exitCode, 0) << result.output;
}

// The exit code is left to the caller, since some tests expect a failing run.
ProgramResult SfxTest::extract(const std::string& sfx, const std::string& destination, const std::string& answers) {
  return runProgram(scratch.path(sfx), {"-d" + destination}, scratch.path(), answers);
}

CheckedArchive SfxTest::archiveOf(const std::string& sfx) {
  const std::string bytes = readFile(scratch.path(sfx));
  const std::vector<size_t> starts = findSignatures(bytes);
  if (starts.empty()) {
    CheckedArchive none;
    none.problems.push_back("no archive signature");
    return none;
  }
  // The byte after the common six tells the older block format (0) apart.
  const size_t start = starts.front();
  if (start + 6 < bytes.size() && bytes[start + 6] == 0) return checkBlockArchive(bytes, start);
  return checkArchive(bytes, start);
}

void SfxTest::makeTree(const std::string& tree, size_t extraFiles) {
  scratch.write(tree + "/readme.txt", textContents(40, 1));
  scratch.write(tree + "/empty.dat", "");
  scratch.write(tree + "/docs/guide.txt", textContents(500, 2));
  scratch.write(tree + "/docs/with blank/notes 1.txt", textContents(3, 3));
  scratch.write(tree + "/docs/文件/数据.bin", patternBytes(200000, 4));
  scratch.write(tree + "/bin/tool.exe", patternBytes(70000, 5) + textContents(100, 6));
  scratch.write(tree + "/locked.txt", "read only\n");
  scratch.makeFolder(tree + "/empty folder");
  for (size_t i = 0; i < extraFiles; ++i) {
    // 37 and 5 share no factor, so the files spread over up to 185 folders: file 40 goes to
    // many/f3/g0 with 40 % 7 = 5 lines, and every seventh file is empty.
    const std::string folder = "/many/f" + std::to_string(i % 37) + "/g" + std::to_string(i % 5);
    scratch.write(tree + folder + "/file" + std::to_string(i) + ".txt", textContents(i % 7, static_cast<uint32_t>(i)));
  }
  // Times are set once everything is written, as a later write would change them again.
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path(tree))) {
    if (entry.is_regular_file()) setFileTimes(entry.path(), kTreeModified, kTreeAccessed, kTreeCreated);
  }
  // Write permission goes last, after the contents and times are in place.
  fs::permissions(scratch.path(tree + "/locked.txt"), fs::perms::owner_write | fs::perms::group_write |
                  fs::perms::others_write, fs::perm_options::remove);
}

}  // namespace vek
