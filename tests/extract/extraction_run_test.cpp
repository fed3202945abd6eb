/*
 * Packs small trees or assembles raw headers in the scratch folder, runs a real extraction into
 * "out", and compares the exit code, the messages shown and the files that arrive. Most tests set
 * `options` or alter the archive bytes first, then call extract() and read errorState and the
 * tree. Tests that loop over cases empty "out" between them, and those that check messages also
 * reset ui.lines and errorState. The destination path test needs no archive: it calls
 * buildDestPath on a run directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../archive/raw_archive.h"
#include "base/wide_text.h"
#include "extract/extraction_run.h"
#include "extraction_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextUnknownMethod = 113;
constexpr uint32_t kTextChecksum = 123;

class Extraction : public ExtractionTest {
 protected:
  // The tree holds the shapes a run can get wrong: nested folders, an empty file, an empty folder
  // and a file of 70000 bytes, more than 64 KiB.
  void SetUp() override {
    ExtractionTest::SetUp();
    scratch.write("in/a.txt", "alpha");
    scratch.write("in/dir/b.bin", patternBytes(70000, 3));
    scratch.write("in/dir/deeper/c.txt", "gamma");
    scratch.write("in/zero.txt", "");
    scratch.makeFolder("in/empty");
  }
  // The source tree and the extracted one hold the same names and bytes.
  void expectSameTree(const fs::path& source, const fs::path& extracted) {
    // The name lists are compared first, so a missing or surplus entry ends the helper before any
    // file is read. A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(treeOf(source), treeOf(extracted));
    for (const std::string& name : treeOf(source)) {
      // Folders end in '/' and have no bytes to compare; the lists have already shown that they
      // exist.
      if (name.back() == '/') continue;
      EXPECT_EQ(readFile(extracted / name), readFile(source / name)) << name;
    }
  }
};

TEST_F(Extraction, StoredArchiveExtractsTheTreeWithItsTimes) {
  const fs::path source = scratch.path("in");
  // Whole seconds: some file systems keep no finer times.
  const auto oldTime =
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) - std::chrono::hours(24 * 400);
  // Set before packing so that the archive records it. Being 400 days old, it cannot be confused
  // with the time at which the extraction creates the file.
  fs::last_write_time(source / "a.txt", oldTime);
  for (const char* hash : {"crc32", "blake2sp"}) {
    SCOPED_TRACE(hash);
    // Files left by the crc32 pass could otherwise stand in for those of the blake2sp pass.
    fs::remove_all(out());
    pack("t.vek", {"-m", "0", "--hash", hash, "--times", "m", source.string() + "/"});
    extract("t.vek");
    EXPECT_EQ(errorState.code, ExitSuccess);
    expectSameTree(source, out());
    const auto got = fs::last_write_time(out("a.txt"));
    EXPECT_LT(std::chrono::abs(got - oldTime), std::chrono::microseconds(1));
  }
}

TEST_F(Extraction, ReadOnlyFilesStayReadOnly) {
  fs::permissions(scratch.path("in/a.txt"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  pack("t.vek", {"-m", "0", scratch.path("in").string() + "/"});
  // The source becomes writable again after packing, so from here the read-only state lives only
  // in the archive.
  fs::permissions(scratch.path("in/a.txt"), fs::perms::owner_write, fs::perm_options::add);
  extract("t.vek");
  EXPECT_EQ(fs::status(out("a.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
  // The counterpart: a file packed as writable must not come out read-only.
  EXPECT_NE(fs::status(out("zero.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(out("a.txt"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Extraction, ADamagedFileIsReportedAndRemovedWhileTheOthersArrive) {
  std::string bytes = pack("t.vek", {"-m", "0", scratch.path("in").string() + "/"});
  const CheckedArchive checked = checkArchive(bytes);
  const CheckedEntry* damaged = findEntry(checked, "dir/b.bin");
  ASSERT_NE(damaged, nullptr);
  // Method 0 stores the bytes as they are, so flipping one bit 100 bytes into the data spoils the
  // contents and leaves every header intact. The entry's 70000 bytes keep that offset inside its
  // data.
  bytes[damaged->dataOffset + 100] ^= 0x01;
  scratch.write("t.vek", bytes);
  extract("t.vek");
  EXPECT_TRUE(shown(kTextChecksum));
  EXPECT_EQ(errorState.code, ExitDataError);
  EXPECT_FALSE(fs::exists(out("dir/b.bin")));
  EXPECT_EQ(readFile(out("a.txt")), "alpha");
  EXPECT_EQ(readFile(out("dir/deeper/c.txt")), "gamma");
}

TEST_F(Extraction, KeepBrokenKeepsTheDamagedFile) {
  std::string bytes = pack("t.vek", {"-m", "0", scratch.text("in/a.txt")});
  // The first stored byte is 'a', 0x61; XOR 0x20 makes it 0x41, 'A'. The kept file must therefore
  // read "Alpha", which shows that the damaged bytes themselves were written.
  bytes[checkArchive(bytes).entries[0].dataOffset] ^= 0x20;
  scratch.write("t.vek", bytes);
  options.keepBroken = 1;
  extract("t.vek");
  EXPECT_EQ(errorState.code, ExitDataError);
  EXPECT_EQ(readFile(out("a.txt")), "Alpha");
}

TEST_F(Extraction, NothingSelectedEndsWithNothingExtracted) {
  pack("t.vek", {"-m", "0", scratch.path("in").string() + "/"});
  options.masks.clear();
  options.masks.add(u"no-such-name");
  extract("t.vek");
  EXPECT_EQ(errorState.code, ExitNothingExtracted);
  EXPECT_TRUE(treeOf(out()).empty());
}

// Cancelled at the first entry, the run has extracted nothing, but the
// code is left to the cancel: "nothing extracted" would hide it.
TEST_F(Extraction, ACancelBeforeTheFirstFileIsNotNothingExtracted) {
  pack("t.vek", {"-m", "0", scratch.path("in").string() + "/"});
  ui.cancelled = true;
  extract("t.vek");
  EXPECT_EQ(errorState.code, ExitSuccess);
  EXPECT_TRUE(treeOf(out()).empty());
}

TEST_F(Extraction, AnArchiveNotFoundIsAnOpenError) {
  extract("missing.vek");
  EXPECT_TRUE(shown(114));
  // Nothing was extracted, and that code is recorded last.
  EXPECT_EQ(errorState.code, ExitNothingExtracted);
}

TEST_F(Extraction, MasksSelectEntriesAndStopEarlyOnExactNames) {
  pack("t.vek", {"-m", "0", scratch.path("in").string() + "/"});
  options.masks.clear();
  // Masks separate folders with backslashes, while treeOf reports '/'. The two parent folders
  // appear in the result because the selected file needs them.
  options.masks.add(u"dir\\deeper\\c.txt");
  extract("t.vek");
  EXPECT_EQ(treeOf(out()), (std::vector<std::string>{"dir/", "dir/deeper/", "dir/deeper/c.txt"}));
  EXPECT_EQ(errorState.code, ExitSuccess);
}

TEST_F(Extraction, HostileNamesStayInsideTheDestination) {
  // Each name maps to one expected file: "dir/../../up.txt" becomes "up.txt", "C:/drive.txt"
  // becomes "C_/drive.txt", and "//server/share/unc.txt" loses its server and share.
  const std::vector<std::string> names = {
      "../escape.txt", "../../escape2.txt", "/absolute.txt", "C:/drive.txt", "C:drive2.txt",
      "//server/share/unc.txt", "dir/../../up.txt", "... /x.txt", "a/./b.txt"};
  std::string headers;
  for (const std::string& name : names) {
    RawEntry entry;
    entry.name = name;
    entry.unpackedSize = 1;
    entry.fileFlags = 0x04;
    entry.crc = 0xE8B7BE43;  // CRC32 of "a"
    headers += header50(2, 0, entryBody(entry), "", 1) + "a";
  }
  scratch.write("hostile.vek", archive50(headers));
  scratch.makeFolder("out");
  extract("hostile.vek");
  // Every name landed inside the destination, made safe.
  EXPECT_EQ(treeOf(out()), (std::vector<std::string>{"C_/", "C_/drive.txt", "C_drive2.txt", "a/", "a/b.txt",
                                                     "absolute.txt", "escape.txt", "escape2.txt", "unc.txt",
                                                     "up.txt", "x.txt"}));
  // And nothing appeared beside it or above it.
  for (const std::string& name : treeOf(scratch.path())) {
    // rfind from position 0 is a prefix test, so it accepts "in/" and "out/" themselves as well as
    // what lies below them.
    const bool known = name == "hostile.vek" || name.rfind("in/", 0) == 0 || name.rfind("out/", 0) == 0;
    EXPECT_TRUE(known) << name;
  }
  EXPECT_TRUE(treeOf(scratch.path().parent_path() / "escape.txt").empty());
  EXPECT_EQ(errorState.code, ExitSuccess);
}

TEST_F(Extraction, UnknownVersionsAreReportedAndSkipped) {
  struct Case {
    const char* label;
    uint64_t compression;
  };
  // The low six bits hold the version and bits 7 to 9 the method. 7u << 7 | 3 is 896 + 3 = 899:
  // method 7, version field 3, which the label calls 53.
  const Case cases[] = {
      {"method 7, version 53", 7u << 7 | 3},
      {"method 1, version 59", 1u << 7 | 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(out());
    // A message or code left from the first case could otherwise let the second pass.
    ui.lines.clear();
    errorState.code = ExitSuccess;
    RawEntry unknown;
    unknown.name = "future.bin";
    unknown.compression = c.compression;
    RawEntry plain;
    plain.name = "plain.txt";
    plain.unpackedSize = 1;
    plain.fileFlags = 0x04;
    plain.crc = 0xE8B7BE43;
    // The unknown entry comes first, so "plain.txt" is reached only if the run steps over exactly
    // the four bytes of "data".
    scratch.write("t.vek", archive50(header50(2, 0, entryBody(unknown), "", 4) + "data" +
                                     header50(2, 0, entryBody(plain), "", 1) + "a"));
    extract("t.vek");
    EXPECT_TRUE(shown(kTextUnknownMethod));
    EXPECT_EQ(errorState.code, ExitFatalError);
    EXPECT_FALSE(fs::exists(out("future.bin")));
    EXPECT_EQ(readFile(out("plain.txt")), "a");
  }
}

// The method field only says how hard the writer tried: at version 0 every
// method, including 6 and 7 that no writer uses, goes to the one decoder.
TEST_F(Extraction, EveryMethodAtVersionZeroIsDecoded) {
  scratch.write("in/text.txt", std::string(3000, 'x') + patternBytes(5000, 4));
  const std::string packed = pack("p.vek", {"-m", "3", "--hash", "crc32", scratch.text("in/text.txt")});
  const CheckedArchive checked = checkArchive(packed);
  ASSERT_EQ(checked.entries.size(), 1u);
  const CheckedEntry& source = checked.entries[0];
  ASSERT_EQ(source.compression & 0x3F, 0u);
  // Method 0 would mean the writer had stored the file, leaving no compressed data to decode.
  ASSERT_NE((source.compression >> 7) & 7, 0u);
  const std::string data = packed.substr(source.dataOffset, source.dataSize);
  for (uint64_t method : {1u, 3u, 5u, 6u, 7u}) {
    SCOPED_TRACE(method);
    fs::remove_all(out());
    ui.lines.clear();
    errorState.code = ExitSuccess;
    RawEntry entry;
    entry.name = "text.txt";
    entry.unpackedSize = source.unpackedSize;
    entry.fileFlags = 0x04;
    entry.crc = source.crc;
    // Clears bits 7 to 9 and puts in the method under test; method 6 adds 6 << 7 = 768. The other
    // bits stay as the writer set them, since the same packed data is decoded each time.
    entry.compression = (source.compression & ~uint64_t{7u << 7}) | method << 7;
    scratch.write("t.vek", archive50(header50(2, 0, entryBody(entry), "", data.size()) + data));
    extract("t.vek");
    EXPECT_FALSE(shown(kTextUnknownMethod));
    EXPECT_EQ(errorState.code, ExitSuccess);
    EXPECT_EQ(readFile(out("text.txt")), readFile(scratch.path("in/text.txt")));
  }
}

TEST_F(Extraction, CopiesAreMade) {
  // Two equal files: the second is stored as a copy of the first.
  scratch.write("dup/one.bin", patternBytes(3000, 9));
  scratch.write("dup/two.bin", patternBytes(3000, 9));
  pack("t.vek", {"-m", "0", "--dedup", scratch.path("dup").string() + "/"});
  extract("t.vek");
  EXPECT_EQ(readFile(out("two.bin")), patternBytes(3000, 9));
  EXPECT_EQ(errorState.code, ExitSuccess);
}

TEST_F(Extraction, DestinationPaths) {
  struct Case {
    const char16_t* dest;
    char16_t letter;
    uint32_t pathMode;
    const char16_t* name;
    const char16_t* expected;
  };
  // A separator is added unless the destination already ends in one, is empty or is a bare "C:".
  // Letter E and path mode 1 both drop the folders of the name. Path mode 4 ignores "out" and
  // turns "C_\" back into a drive and "__server" into a network path.
  const Case cases[] = {
      {u"out", u'X', 0, u"a\\b.txt", u"out\\a\\b.txt"},
      {u"out\\", u'X', 0, u"a\\b.txt", u"out\\a\\b.txt"},
      {u"C:", u'X', 0, u"b.txt", u"C:b.txt"},
      {u"", u'X', 0, u"a\\b.txt", u"a\\b.txt"},
      {u"out", u'E', 0, u"a\\b.txt", u"out\\b.txt"},
      {u"out", u'X', 1, u"a\\b\\c.txt", u"out\\c.txt"},
      {u"out", u'X', 4, u"C_\\x.txt", u"C:\\x.txt"},
      {u"out", u'X', 4, u"__server\\share\\x", u"\\\\server\\share\\x"},
  };
  for (const Case& c : cases) {
    copyBounded(options.destPath, c.dest, kPathSize);
    options.commandLetter = c.letter;
    options.pathMode = c.pathMode;
    ExtractionRun run(options);
    char16_t path[kPathSize];
    run.buildDestPath(c.name, path, kPathSize);
    EXPECT_EQ(std::u16string(path), c.expected);
  }
  // A destination that cannot hold the whole name is refused, not cut.
  std::u16string longName(2045, u'n');
  // "out", a separator and the 2045 characters of the name come to 2049, before the terminating
  // null.
  copyBounded(options.destPath, u"out", kPathSize);
  options.commandLetter = u'X';
  options.pathMode = 0;
  ExtractionRun run(options);
  char16_t path[kPathSize];
  run.buildDestPath(longName.c_str(), path, kPathSize);
  // Refusal shows as an empty string in `path`, not as a return value checked here.
  EXPECT_EQ(path[0], 0);
}

}  // namespace

}  // namespace vek
