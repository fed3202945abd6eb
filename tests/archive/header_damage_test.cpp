/*
 * Damages archives in known places and checks the messages, the exit code and how far the reader
 * still gets. The fixture packs a real archive of two files, and checkArchive supplies the offsets
 * at which bytes are flipped or the file is cut. Other tests build headers by hand to reach sizes
 * that a packed archive would not contain. Each case opens its bytes, walks the remaining headers
 * and compares what was reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "raw_archive.h"

namespace vek {

namespace {

// Text ids of the messages these failures show.
constexpr uint32_t kTextUnexpectedEnd = 103;
// A damaged file or main header shows the general message, 105, as well as its own.
constexpr uint32_t kTextFileHeaderDamaged = 104;
constexpr uint32_t kTextHeaderDamaged = 105;
constexpr uint32_t kTextMainHeaderDamaged = 106;
constexpr uint32_t kTextUnknownFormat = 140;

class HeaderDamage : public ArchiveTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, as the lines after it already use the fixture's scratch
    // files.
    ArchiveTest::SetUp();
    scratch.write("in/first.txt", "first file");
    scratch.write("in/second.txt", "second file");
    archive = pack("made.vek", {"-m", "0", scratch.text("in/first.txt"), scratch.text("in/second.txt")});
    checked = checkArchive(archive);
    // A failed ASSERT here keeps the test body from running, so headerOffset can index both
    // entries without a check.
    ASSERT_TRUE(checked.problems.empty());
    ASSERT_EQ(checked.entries.size(), 2u);
  }
  size_t headerOffset(size_t entry) const { return checked.entries[entry].headerOffset; }

  std::string archive;
  CheckedArchive checked;
};

// The function takes the archive by value, so each case damages its own copy. A text is listed as
// often as it must appear, because the number of lines is compared too.
struct DamageCase {
  const char* what;
  std::function<std::string(std::string)> damage;
  bool opens;
  std::vector<uint32_t> texts;
  VEK_EXIT code;
  size_t entriesWalked;  // file headers read after opening
};

}  // namespace

TEST_F(HeaderDamage, EachDamageShowsItsMessageAndEndsTheWalkSafely) {
  const size_t first = headerOffset(0);
  const size_t second = headerOffset(1);
  const size_t lastData = checked.entries[1].dataOffset;
  // Bytes 0 to 7 are the signature, with the format number at 6; byte 8 starts the checksum of the
  // main header. Flipping a bit in a checksum leaves the fields intact, so a file header damaged
  // that way is reported but still counted. A cut inside a header loses that entry, while a cut
  // inside its data does not.
  const std::vector<DamageCase> cases = {
      {"sound archive", [](std::string a) { return a; }, true, {}, ExitSuccess, 2},
      {"no signature", [](std::string a) { a[0] = 'X'; return a; }, false, {kTextUnknownFormat},
       ExitSuccess, 0},
      {"nonzero 8th byte", [](std::string a) { a[7] = 1; return a; }, false, {kTextUnknownFormat},
       ExitSuccess, 0},
      {"later format", [](std::string a) { a[6] = 2; return a; }, false, {kTextUnknownFormat},
       ExitSuccess, 0},
      {"main header checksum", [](std::string a) { a[8] ^= 1; return a; }, false,
       {kTextHeaderDamaged, kTextMainHeaderDamaged, kTextUnknownFormat}, ExitDataError, 0},
      // Reported twice: the opening looks ahead as far as the first file.
      {"first file header checksum", [=](std::string a) { a[first] ^= 1; return a; }, true,
       {kTextHeaderDamaged, kTextFileHeaderDamaged, kTextHeaderDamaged, kTextFileHeaderDamaged},
       ExitDataError, 2},
      {"second file header checksum", [=](std::string a) { a[second] ^= 1; return a; }, true,
       {kTextHeaderDamaged, kTextFileHeaderDamaged}, ExitDataError, 2},
      {"cut inside a file header", [=](std::string a) { return a.substr(0, second + 9); }, true,
       {kTextUnexpectedEnd}, ExitWarning, 1},
      // The end header is missing: the file was cut, though at a boundary.
      {"cut at a header boundary", [=](std::string a) { return a.substr(0, second); }, true,
       {kTextUnexpectedEnd}, ExitWarning, 1},
      {"cut inside the data of the last file", [=](std::string a) { return a.substr(0, lastData + 2); },
       true, {kTextUnexpectedEnd}, ExitWarning, 2},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, since both keep what earlier cases left behind.
    ui.lines.clear();
    errorState.code = ExitSuccess;
    ArchiveReader reader;
    const bool opened = openBytes(reader, c.damage(archive));
    EXPECT_EQ(opened, c.opens);
    size_t files = 0;
    // An archive that did not open is not walked and counts as zero files.
    if (opened) {
      for (HeaderKind kind : walkKinds(reader)) files += kind == HeaderFile;
    }
    EXPECT_EQ(files, c.entriesWalked);
    for (uint32_t text : c.texts) EXPECT_TRUE(shown(text)) << "text " << text;
    // shown() only tells that a text is present. The line count catches repeated and unexpected
    // messages.
    EXPECT_EQ(ui.lines.size(), c.texts.size());
    EXPECT_EQ(errorState.code, c.code);
  }
}

TEST_F(HeaderDamage, ABrokenMainHeaderIsToleratedWhenAsked) {
  std::string bytes = archive;
  bytes[8] ^= 1;
  ArchiveReader reader;
  // Opened step by step instead of through openBytes, so that locateStart can be told to accept a
  // broken main header. The same flipped bit makes openBytes fail in the test above.
  ASSERT_TRUE(reader.file().open(put("test.vek", bytes).c_str()));
  EXPECT_TRUE(reader.locateStart(true));
  EXPECT_TRUE(reader.brokenHeader);
  EXPECT_TRUE(shown(kTextMainHeaderDamaged));
  EXPECT_EQ(walkKinds(reader).size(), 3u);  // two files and the end
}

namespace {

RawEntry fileNamed(const std::string& name) {
  RawEntry entry;
  entry.name = name;
  return entry;
}

// A file header whose extra-area size field says `extraSize`, padded so the
// field always takes one byte.
std::string headerWithExtraSize(uint64_t extraSize) {
  // Flag 0x01 announces an extra area whose size is the first field of the body. No such area is
  // added, so only the claimed size varies.
  return header50(2, 0x01, varint(extraSize) + entryBody(fileNamed("x")));
}

}  // namespace

TEST_F(HeaderDamage, RawHeadersWithImpossibleSizes) {
  const std::string entry = entryBody(fileNamed("a"));
  // The length of the whole header, checksum included. It fits one varint byte, so putting it in
  // the size field does not change the length being measured.
  const size_t extraTotal = headerWithExtraSize(0).size();
  struct Case {
    const char* what;
    std::string header;
    bool damaged;
  };
  // A size field may be padded to three bytes but not four. Size 1 gives 4 + 1 + 1 = 6 bytes in
  // total, under the minimum of 7. An extra area must be smaller than the whole header. A data
  // size near the 64-bit limit would wrap the next position round to an earlier one, and the walk
  // could go backwards.
  const std::vector<Case> cases = {
      {"one-byte size", header50(2, 0, entry), false},
      {"three-byte size", header50(2, 0, entry, "", {}, 3), false},
      {"four-byte size", header50(2, 0, entry, "", {}, 4), true},
      {"size 1: total below 7", le32(0) + "\x01\x05", true},
      {"size 0", le32(0) + std::string("\x00\x05\x00", 3), true},
      {"extra area as large as the header", headerWithExtraSize(extraTotal), true},
      {"extra area one byte smaller", headerWithExtraSize(extraTotal - 1), false},
      {"data size wraps the position", header50(2, 0, entry, "", UINT64_MAX - 1000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.lines.clear();
    errorState.code = ExitSuccess;
    ArchiveReader reader;
    // The opening succeeds even for the damaged cases, because the main header is sound.
    ASSERT_TRUE(openBytes(reader, archive50(c.header)));
    const std::vector<HeaderKind> kinds = walkKinds(reader);
    if (c.damaged) {
      // A header with an impossible size gives no position for the next one, so the walk lists
      // nothing, not even the end.
      EXPECT_TRUE(kinds.empty());
      EXPECT_TRUE(shown(kTextHeaderDamaged));
      EXPECT_TRUE(reader.brokenHeader);
      EXPECT_EQ(errorState.code, ExitDataError);
    } else {
      EXPECT_EQ(kinds, (std::vector<HeaderKind>{HeaderFile, HeaderEndOfArchive}));
      EXPECT_TRUE(ui.lines.empty());
    }
  }
}

TEST_F(HeaderDamage, TheSmallestHeaderIsEightBytes) {
  ArchiveReader reader;
  ASSERT_TRUE(openBytes(reader, archive50("")));
  // Four bytes of checksum, one of size and three of content. nextHeader returns this total, so a
  // reader must not take 8 for a damaged size.
  EXPECT_EQ(reader.nextHeader(), 8u);
  EXPECT_EQ(reader.headerKind, HeaderEndOfArchive);
}

// The older format's end block is optional: a file that ends at a block
// boundary is a whole archive, unlike a 5.0 file without its end header.
TEST_F(HeaderDamage, AnOlderArchiveMayEndAtAnyBlockBoundary) {
  RawBlockEntry entry;
  entry.name = "a.txt";
  // Signature, main block and one file block, with no end block 0x7B.
  const std::string withoutEnd =
      signature15() + block15(0x73, 0, std::string(6, '\0')) + block15(0x74, 0, entryBlockBody(entry, 0));
  ArchiveReader reader;
  ASSERT_TRUE(openBytes(reader, withoutEnd));
  EXPECT_EQ(walkKinds(reader), std::vector<HeaderKind>{HeaderFile});
  // The same cut in a 5.0 archive brings the unexpected-end message and a warning code.
  EXPECT_TRUE(ui.lines.empty());
  EXPECT_EQ(errorState.code, ExitSuccess);
}

}  // namespace vek
