// Every single-byte change (XOR 0xFF and XOR 0x01) and every truncation of
// small archives of both formats, run through a real extraction: each case
// must end in time with an exit code for damage, leave no file whose bytes
// are not some original file's, and write nothing outside the destination.
// A run that ends with success must have extracted the whole tree intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "base/error_state.h"
#include "base/wide_text.h"
#include "extract/extraction_run.h"
#include "extraction_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

struct MatrixArchive {
  const char* name;
  std::vector<std::string> arguments;
  const char16_t* password = nullptr;
  bool volumes = false;

  bool older() const { return arguments.front() == "--format"; }
};

const MatrixArchive kArchives[] = {
    {"stored50", {"-m", "0"}},
    {"compressed50", {"-m", "3"}},
    {"solid50", {"-m", "3", "--solid"}},
    {"encrypted50", {"-m", "3", "--password", "pw", "--kdf", "0", "--encrypt-headers"}, u"pw"},
    {"volumes50", {"-m", "0", "--volume-size", "1K"}, nullptr, true},
    {"stored15", {"--format", "4", "-m", "0"}},
    {"compressed15", {"--format", "4", "-m", "3"}},
    {"solid15", {"--format", "4", "-m", "3", "--solid"}},
    {"encrypted15", {"--format", "4", "-m", "3", "--password", "pw"}, u"pw"},
    {"volumes15", {"--format", "4", "-m", "0", "--volume-size", "1K"}, nullptr, true},
};

// What a damaged archive may end with: a warning (an unexpected end, a
// checksum mismatch of an older header), a fatal error (cannot open, an
// unknown method), damaged data, nothing extracted, a password check that
// failed. Success only with the whole tree intact, or in the older format
// with the files before a cut at a block boundary, as its end block is
// optional.
const std::set<uint32_t> kDamageCodes = {ExitWarning, ExitFatalError, ExitDataError, ExitNothingExtracted,
                                         ExitBadPassword};
// A plain header that fails its checksum is reported and still used: its
// damaged fields may then name a file that cannot be created, claim a
// window that cannot be had, or carry no data checksum, so that bytes
// nobody can check are kept. Only then are these codes and such a file
// sound.
const std::set<uint32_t> kDamagedHeaderCodes = {ExitCreateError, ExitOutOfMemory};
constexpr uint32_t kTextFileHeaderDamaged = 104;
constexpr uint32_t kTextHeaderDamaged = 105;

// A hang is a finding; a case takes milliseconds.
constexpr auto kCaseLimit = std::chrono::seconds(5);

// Every position natively. Under Wine, where the Windows tests run, each
// case's files cost twenty times as much: every eighth position there.
#ifdef _WIN32
constexpr size_t kStride = 8;
#else
constexpr size_t kStride = 1;
#endif

// Damaged attributes may leave read-only files and folders behind.
void removeTree(const fs::path& root) {
  std::error_code ignored;
  if (!fs::exists(root, ignored)) return;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& item : fs::recursive_directory_iterator(root, ignored)) {
    if (item.is_symlink()) continue;
    fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root);
}

class CorruptionMatrix : public ExtractionTest {
 protected:
  void SetUp() override {
    ExtractionTest::SetUp();
    scratch.write("in/a.txt", "alpha alpha alpha alpha alpha alpha alpha\n");
    scratch.write("in/d/b.txt", "the quick brown fox jumps over the lazy dog, the lazy dog sleeps\n");
    scratch.write("in/d/c.bin", patternBytes(90, 5));
  }

  // The source tree, and for volume sets a file that makes the set span
  // two volumes of 1 KiB.
  void addVolumeFiller() { scratch.write("in/d/filler.bin", patternBytes(1100, 6)); }

  // The archive's files in "arc", the first (the one damaged) first.
  std::vector<std::string> makeArchive(const MatrixArchive& archive) {
    std::vector<std::string> arguments = archive.arguments;
    arguments.push_back(scratch.text("in") + "/");
    fs::create_directories(scratch.path("arc"));
    pack("arc/t.vek", arguments);
    std::vector<std::string> files;
    for (const auto& item : fs::directory_iterator(scratch.path("arc"))) {
      files.push_back("arc/" + utf8Of(item.path().filename()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // One damaged archive into a fresh "out"; the recorded exit code.
  uint32_t runCase(const std::string& file, const std::string& bytes, const char16_t* password) {
    scratch.write(file, bytes);
    removeTree(out());
    ui.lines.clear();
    errorState.code = ExitSuccess;
    ExtractOptions caseOptions;
    caseOptions.masks.add(u"*");
    caseOptions.noPrompts = 1;
    caseOptions.threadCount = 1;
    if (password != nullptr) {
      caseOptions.runPassword.setText(password);
      caseOptions.passwordSet = 1;
    }
    copyBounded(caseOptions.destPath, widePath(out()).c_str(), kPathSize);
    caseOptions.archives.add(widePath(scratch.path(file)).c_str());
    try {
      ExtractionRun run(caseOptions);
      run.run();
    } catch (VEK_EXIT) {
      // Recorded before the raise, as the run's handler takes it.
    } catch (const std::bad_alloc&) {
      recordError(ExitOutOfMemory);
    }
    return errorState.code;
  }

  // Empty when the case's outcome is sound, else what is wrong.
  std::string checkOutcome(uint32_t code, const std::vector<std::string>& archiveFiles, bool older) {
    std::string wrong;
    const std::vector<std::string> source = treeOf(scratch.path("in"));
    const std::vector<std::string> made = treeOf(out());
    const bool damagedHeader = shown(kTextHeaderDamaged) || shown(kTextFileHeaderDamaged);
    if (code == ExitSuccess) {
      if (made != source && !older) wrong += "success without the whole tree; ";
    } else if (!kDamageCodes.contains(code) && !(damagedHeader && kDamagedHeaderCodes.contains(code))) {
      wrong += "exit code " + std::to_string(code) + "; ";
    }
    std::set<std::string> originals;
    for (const std::string& name : source) {
      if (name.back() != '/') originals.insert(readFile(scratch.path("in/" + name)));
    }
    for (const std::string& name : made) {
      const fs::path path = out(name);
      if (fs::is_symlink(path)) {
        const fs::path target = fs::weakly_canonical(path.parent_path() / fs::read_symlink(path));
        const std::string inside = fs::weakly_canonical(out()).string() + "/";
        if (target.string().rfind(inside, 0) != 0) wrong += "link out of the destination: " + name + "; ";
        continue;
      }
      if (!fs::is_regular_file(path)) continue;
      const std::string bytes = readFile(path);
      const bool sameAsSource = fs::is_regular_file(scratch.path("in/" + name)) &&
                                bytes == readFile(scratch.path("in/" + name));
      if (!sameAsSource && !originals.contains(bytes) && !damagedHeader) {
        wrong += "partial or wrong file " + name + "; ";
      }
    }
    std::vector<std::string> expectedRoot = {"arc/", "in/", "out/"};
    std::vector<std::string> root;
    for (const auto& item : fs::directory_iterator(scratch.path())) {
      root.push_back(utf8Of(item.path().filename()) + (item.is_directory() ? "/" : ""));
    }
    std::sort(root.begin(), root.end());
    // "out" may be missing when nothing was made.
    if (root.size() == 2) expectedRoot = {"arc/", "in/"};
    if (root != expectedRoot) wrong += "something written beside the destination; ";
    std::vector<std::string> arc;
    for (const std::string& name : treeOf(scratch.path("arc"))) arc.push_back("arc/" + name);
    if (arc != archiveFiles) wrong += "something written beside the archive; ";
    return wrong;
  }
};

struct Mutation {
  enum Kind { Xor, Truncate } kind;
  uint8_t value;
};

std::string mutated(const std::string& bytes, size_t position, Mutation mutation) {
  if (mutation.kind == Mutation::Truncate) return bytes.substr(0, position);
  std::string copy = bytes;
  copy[position] = static_cast<char>(copy[position] ^ mutation.value);
  return copy;
}

TEST_F(CorruptionMatrix, EveryByteChangeAndEveryCutEndsAsDamage) {
  constexpr Mutation kMutations[] = {{Mutation::Xor, 0xFF}, {Mutation::Xor, 0x01}, {Mutation::Truncate, 0}};
  for (const MatrixArchive& archive : kArchives) {
    SCOPED_TRACE(archive.name);
    fs::remove_all(scratch.path("arc"));
    fs::remove_all(scratch.path("in/d/filler.bin"));
    if (archive.volumes) addVolumeFiller();
    const std::vector<std::string> files = makeArchive(archive);
    ASSERT_EQ(files.size(), archive.volumes ? 2u : 1u);
    const std::string original = readFile(scratch.path(files[0]));
    ASSERT_EQ(runCase(files[0], original, archive.password), ExitSuccess) << "the undamaged archive";

    int failures = 0;
    std::set<uint32_t> codes;
    for (const Mutation& mutation : kMutations) {
      // A volume is five times the other archives; its bit flips add little.
      if (archive.volumes && mutation.kind == Mutation::Xor && mutation.value == 0x01) continue;
      for (size_t position = 0; position < original.size() && failures < 5; position += kStride) {
        const auto start = std::chrono::steady_clock::now();
        const uint32_t code = runCase(files[0], mutated(original, position, mutation), archive.password);
        const auto took = std::chrono::steady_clock::now() - start;
        codes.insert(code);
        std::string wrong = checkOutcome(code, files, archive.older());
        if (took > kCaseLimit) wrong += "took too long; ";
        if (!wrong.empty()) {
          failures++;
          ADD_FAILURE() << (mutation.kind == Mutation::Truncate ? "cut at " : "xor ") << position
                        << (mutation.kind == Mutation::Truncate ? "" : " with " + std::to_string(mutation.value))
                        << ": " << wrong;
        }
      }
    }
    scratch.write(files[0], original);
    // Damage must show somewhere: a matrix whose every case succeeded
    // would have tested nothing.
    EXPECT_GT(codes.size(), 1u);
  }
  removeTree(out());
}

}  // namespace

}  // namespace vek
