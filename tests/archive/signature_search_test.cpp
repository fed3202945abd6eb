/*
 * Checks where the reader looks for an archive's signature and what it does when none is usable.
 * The helper puts a minimal archive behind a prefix, and the reader reports the prefix length as
 * sfxOffset when the open succeeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive_fixture.h"
#include "raw_archive.h"

namespace vek {

namespace {

constexpr uint32_t kTextHeaderDamaged = 105;

class SignatureSearch : public ArchiveTest {
 protected:
  // A small sound archive behind `prefix`; true when it is found.
  bool opensBehind(const std::string& prefix, uint32_t* offset = nullptr) {
    ArchiveReader reader;
    const bool opened = openBytes(reader, prefix + archive50(""));
    // Written even when the open failed, so callers compare it only after success.
    if (offset != nullptr) *offset = reader.sfxOffset;
    return opened;
  }
};

TEST_F(SignatureSearch, FindsTheArchiveWithinTheSearchedRange) {
  struct Case {
    size_t prefix;
    bool found;
  };
  // The longest prefix that works puts the end of the signature's 7 bytes at 1048567. One byte
  // more and the archive is missed.
  const Case cases[] = {
      {0, true},
      {1, true},  // overlaps the first bytes read
      {6, true},
      {7, true},
      {70000, true},
      {1048560, true},  // its 7 bytes end exactly at the end of the data read
      {1048561, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    uint32_t offset = 0;
    EXPECT_EQ(opensBehind(std::string(c.prefix, 'M'), &offset), c.found);
    if (c.found) {
      EXPECT_EQ(offset, c.prefix);
    }
  }
}

TEST_F(SignatureSearch, TheFirstSignatureDecides) {
  // A false 5.0 signature in front, followed by no header.
  const std::string falseStart = signature50() + std::string(7, '\0');
  // A sound archive follows the false signature, but the search does not go on to it.
  EXPECT_FALSE(opensBehind("MZ" + falseStart));
  EXPECT_TRUE(shown(kTextHeaderDamaged));
}

TEST_F(SignatureSearch, ABadEighthByteIsNoArchive) {
  ArchiveReader reader;
  std::string bytes = archive50("");
  bytes[7] = 0x05;
  EXPECT_FALSE(openBytes(reader, bytes));
  // A refused file must not stay open in the reader.
  EXPECT_FALSE(reader.file().isOpen());
}

TEST_F(SignatureSearch, FilesShorterThanASignatureAreNoArchive) {
  // Lengths 0, 4 and 6, the last being one byte short of the 7 that are searched for.
  for (const std::string& bytes : {std::string(), std::string("Vek!"), signature50().substr(0, 6)}) {
    ArchiveReader reader;
    EXPECT_FALSE(openBytes(reader, bytes));
  }
}

TEST_F(SignatureSearch, AMissingFileIsAnOpenError) {
  ArchiveReader reader;
  EXPECT_FALSE(reader.openByName(widePath(scratch.path("absent.vek")).c_str()));
  EXPECT_EQ(errorState.code, ExitOpenError);
  EXPECT_EQ(ui.lines.size(), 1u);
}

TEST_F(SignatureSearch, NothingAfterTheSignatureIsNoArchive) {
  ArchiveReader reader;
  EXPECT_FALSE(openBytes(reader, signature50()));
}

}  // namespace

}  // namespace vek
