// The older block format, from hand-built blocks: the fields of each kind,
// the checksum and its exceptions, names, times and encrypted headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/unicode_name.h"
#include "archive_fixture.h"
#include "io/local_time.h"
#include "raw_archive.h"

namespace vek {

namespace {

// Encrypted blocks that fail their checksum have a message of their own, since a wrong password
// looks the same as damage.
constexpr uint32_t kTextChecksumEncrypted = 122;
constexpr uint32_t kTextFileHeaderDamaged = 104;
constexpr uint64_t kSecond = TimeStamp::kTicksPerSecond;
// 2021-06-15 10:20:30, a DOS time.
constexpr uint32_t kDosTime = (41u << 25) | (6u << 21) | (15u << 16) | (10u << 11) | (20u << 5) | 15u;

class OldBlocks : public ArchiveTest {
 protected:
  // The flags go to both builders, because they sit in the block's head and also decide which
  // fields the body holds. The result refers into the shared reader, so opening another archive
  // with it changes the record.
  const EntryRecord& file(const RawBlockEntry& entry, uint16_t flags) {
    EXPECT_TRUE(openBytes(reader, archive15(block15(0x74, flags, entryBlockBody(entry, flags)))));
    EXPECT_NE(reader.nextHeader(), 0u);
    EXPECT_EQ(reader.headerKind, HeaderFile);
    return reader.fileRecord;
  }
  ArchiveReader reader;
};

TEST_F(OldBlocks, EmbeddedCommentMainBlockIsHeldUpToTheComment) {
  // 13 bytes held and checked; the comment's 27 bytes are stepped over.
  const std::string main = block15(0x73, 0x0002, std::string(6, '\0') + std::string(27, 'c'), 40, 13);
  RawBlockEntry entry;
  entry.name = "after.txt";
  // Put together by hand, since archive15 would supply a main block of its own.
  const std::string archive = signature15() + main + block15(0x74, 0, entryBlockBody(entry, 0)) + block15(0x7B, 0, "");
  ASSERT_TRUE(openBytes(reader, archive));
  EXPECT_FALSE(reader.brokenHeader);
  EXPECT_TRUE(reader.mainRecord.embeddedComment);
  // The size is the full 40 bytes although only 13 are held. The next block is found from it,
  // after the 7-byte signature, at 47.
  EXPECT_EQ(reader.mainRecord.headerSize, 40u);
  EXPECT_EQ(reader.afterMainHeaderPos(), 7 + 40);
  EXPECT_EQ(walkKinds(reader), (std::vector<HeaderKind>{HeaderFile, HeaderEndOfArchive}));
  EXPECT_EQ(std::u16string(reader.fileRecord.name), u"after.txt");
}

// The first columns are the input, the rest the expected record. The flags are used when the block
// is written and again when it is read.
struct EntryCase {
  const char* label;
  uint16_t flags;
  RawBlockEntry entry;
  bool directory;
  uint32_t dictionarySize;
  int32_t hostKind;
  int32_t encryptionMethod;
  int64_t packedSize;
  int64_t unpackedSize;
  bool sizeNotStored;
  int32_t redirType;
};

TEST_F(OldBlocks, EntryFields) {
  auto entry = [](uint8_t host, uint32_t attributes, uint8_t version = 29) {
    RawBlockEntry e;
    e.hostOs = host;
    e.attributes = attributes;
    e.unpackVersion = version;
    e.name = "n";
    return e;
  };
  RawBlockEntry large = entry(2, 0x20);
  // Sizes are split into two 32-bit halves: a high half of 1 and a low half of 5 make (1 << 32) +
  // 5.
  large.packedSize = 5;
  large.packedHigh = 1;
  large.unpackedSize = 7;
  large.unpackedHigh = 2;
  RawBlockEntry unknownLarge = entry(2, 0x20);
  // All ones mean that the size is unknown. With flag 0x0100 both halves must be all ones; without
  // it the low half alone decides.
  unknownLarge.unpackedSize = unknownLarge.unpackedHigh = 0xFFFFFFFFu;
  RawBlockEntry unknownSmall = entry(2, 0x20);
  unknownSmall.unpackedSize = 0xFFFFFFFFu;
  // Bits 5 to 7 of the flags select the dictionary: 0xC0 holds 6, and 0x10000 << 6 = 4 MiB. The
  // value 7, 0xE0, marks a folder and gives no dictionary. With flag 0x0004 the unpack version
  // picks the cipher: 15 gives 2, 20 gives 3 and 29 gives 4. A link is recognised from the Unix
  // mode, 0xA1FF, and not from a flag.
  const EntryCase cases[] = {
      {"Windows file, 4 MiB", 0x00C0, entry(2, 0x20), false, 0x400000, HostWindowsLike, 0, 0, 0, false, RedirNone},
      {"folder", 0x00E0, entry(2, 0x10), true, 0, HostWindowsLike, 0, 0, 0, false, RedirNone},
      {"Unix link", 0x0000, entry(3, 0xA1FF), false, 0x10000, HostUnixLike, 0, 0, 0, false, RedirUnixSymlink},
      {"BeOS host", 0x0000, entry(5, 0x81A4), false, 0x10000, HostUnixLike, 0, 0, 0, false, RedirNone},
      {"other host", 0x0000, entry(7, 0x1234), false, 0x10000, HostOther, 0, 0, 0, false, RedirNone},
      {"encrypted 2.0", 0x0004, entry(2, 0x20, 20), false, 0x10000, HostWindowsLike, 3, 0, 0, false, RedirNone},
      {"encrypted 1.5", 0x0004, entry(2, 0x20, 15), false, 0x10000, HostWindowsLike, 2, 0, 0, false, RedirNone},
      {"encrypted 2.9", 0x0004, entry(2, 0x20, 29), false, 0x10000, HostWindowsLike, 4, 0, 0, false, RedirNone},
      {"large sizes", 0x0100, large, false, 0x10000, HostWindowsLike, 0, (1LL << 32) + 5, (2LL << 32) + 7, false,
       RedirNone},
      {"size not stored, large", 0x0100, unknownLarge, false, 0x10000, HostWindowsLike, 0, 0, kSizeNotStored, true,
       RedirNone},
      {"size not stored, small", 0x0000, unknownSmall, false, 0x10000, HostWindowsLike, 0, 0, kSizeNotStored, true,
       RedirNone},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new reader per case, so that no field is left over from the one before.
    ArchiveReader fresh;
    ASSERT_TRUE(openBytes(fresh, archive15(block15(0x74, c.flags, entryBlockBody(c.entry, c.flags)))));
    ASSERT_NE(fresh.nextHeader(), 0u);
    const EntryRecord& record = fresh.fileRecord;
    EXPECT_FALSE(fresh.brokenHeader);
    EXPECT_EQ(record.directory, c.directory);
    EXPECT_EQ(record.dictionarySize, c.dictionarySize);
    EXPECT_EQ(record.hostKind, c.hostKind);
    EXPECT_EQ(record.encryptionMethod, c.encryptionMethod);
    EXPECT_EQ(record.packedSize, c.packedSize);
    EXPECT_EQ(record.unpackedSize, c.unpackedSize);
    EXPECT_EQ(record.sizeNotStored, c.sizeNotStored);
    EXPECT_EQ(record.redirType, c.redirType);
    EXPECT_EQ(record.hashType, HashCrc32);
  }
}

TEST_F(OldBlocks, DataSizeMovesTheNextBlock) {
  RawBlockEntry entry;
  entry.name = "data.bin";
  entry.packedSize = 5;
  // The file block's data size comes from its packed size. The 0x78 block has flag 0x8000 instead,
  // which makes the first four bytes of its body the data size. If either were missed, "12345" or
  // "abc" would be read as a block.
  const std::string blocks = block15(0x74, 0, entryBlockBody(entry, 0)) + "12345" +
                             block15(0x78, 0x8000, le32(3) + "x") + "abc";
  ASSERT_TRUE(openBytes(reader, archive15(blocks)));
  // A kind without a name here is reported by its raw type byte.
  EXPECT_EQ(walkKinds(reader), (std::vector<HeaderKind>{HeaderFile, static_cast<HeaderKind>(0x78), HeaderEndOfArchive}));
  EXPECT_FALSE(reader.brokenHeader);
}

TEST_F(OldBlocks, ChecksumExceptions) {
  // Changes the stored checksum only, so the rest of the block stays readable.
  auto badCrc = [](std::string block) {
    block[0] ^= 0x55;
    return block;
  };
  // Types 0x79 and 0x76 pass with a wrong checksum. An end block passes only if flag 0x0004 is set
  // and its seven body bytes are zero; taking away either condition makes it broken again.
  struct Case {
    const char* label;
    std::string block;
    bool broken;
  } cases[] = {
      {"signature block", badCrc(block15(0x79, 0, "sig")), false},
      {"authenticity block", badCrc(block15(0x76, 0, "auth")), false},
      {"zero-padded end", badCrc(block15(0x7B, 0x0004, std::string(7, '\0'))), false},
      {"zero-padded end without zeros", badCrc(block15(0x7B, 0x0004, std::string(7, 'z'))), true},
      {"plain end", badCrc(block15(0x7B, 0, std::string(7, '\0'))), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    errorState.code = ExitSuccess;
    ArchiveReader fresh;
    ASSERT_TRUE(openBytes(fresh, signature15() + block15(0x73, 0, std::string(6, '\0')) + c.block));
    // Even a broken block is returned with its size; the damage shows only in brokenHeader and the
    // exit code.
    EXPECT_NE(fresh.nextHeader(), 0u);
    EXPECT_EQ(fresh.brokenHeader != 0, c.broken);
    EXPECT_EQ(errorState.code, c.broken ? ExitDataError : ExitSuccess);
  }
}

TEST_F(OldBlocks, DamagedFileBlockIsReportedAndUsed) {
  RawBlockEntry entry;
  entry.name = "named.txt";
  std::string block = block15(0x74, 0, entryBlockBody(entry, 0));
  // Byte 1 is the upper half of the stored checksum. The fields are untouched, so the name can
  // still be read and shown.
  block[1] ^= 0x01;
  ASSERT_TRUE(openBytes(reader, archive15(block)));
  ASSERT_NE(reader.nextHeader(), 0u);
  EXPECT_TRUE(reader.brokenHeader);
  EXPECT_TRUE(shown(kTextFileHeaderDamaged));
  EXPECT_EQ(std::u16string(reader.fileRecord.name), u"named.txt");
}

TEST_F(OldBlocks, TooSmallOrTruncatedBlocks) {
  ArchiveReader small;
  // The block claims 6 bytes, less than the 7 every block starts with, so there is no valid step
  // to a next block.
  ASSERT_TRUE(openBytes(small, signature15() + block15(0x73, 0, std::string(6, '\0')) + block15(0x74, 0, "", 6)));
  EXPECT_EQ(small.nextHeader(), 0u);
  EXPECT_TRUE(small.brokenHeader);
  RawBlockEntry entry;
  entry.name = "cut.txt";
  const std::string block = block15(0x74, 0, entryBlockBody(entry, 0));
  ArchiveReader cut;
  // Twenty bytes hold the start of the block but not all it claims. That counts as a cut file and
  // gives a warning.
  ASSERT_TRUE(openBytes(cut, signature15() + block15(0x73, 0, std::string(6, '\0')) + block.substr(0, 20)));
  // Clears whatever code the too-small block above has left.
  errorState.code = ExitSuccess;
  EXPECT_EQ(cut.nextHeader(), 0u);
  EXPECT_EQ(errorState.code, ExitWarning);
}

// Any password fails when the blocks are not what it decrypts: the first
// encrypted block shows it, and no entry is listed. Its size decrypts to
// noise too: a block that runs past the data, or is held whole and fails
// its checksum, shows the same.
TEST_F(OldBlocks, EncryptedHeadersWithAWrongPassword) {
  // The lengths leave the decrypted size different room. 70000 bytes are more than the 65535 a
  // 16-bit size can claim, so there the block is held whole and the checksum decides.
  for (const int length : {16, 32, 48, 70000}) {
    SCOPED_TRACE(length);
    ArchiveReader fresh;
    ui.passwordAnswer = u"whatever";
    ui.lines.clear();
    // The eight bytes of salt come before the encrypted blocks.
    std::string encrypted = "SALTSALT";
    // A fixed pattern, starting 11, 48, 85, decrypts to the same noise on each run, so the outcome
    // cannot vary.
    for (int i = 0; i < length; i++) encrypted.push_back(static_cast<char>(i * 37 + 11));
    // Flag 0x0080 of the main block says that the blocks after it are encrypted.
    const std::string archive = signature15() + block15(0x73, 0x0080, std::string(6, '\0')) + encrypted;
    // Opening succeeds with the wrong password. The failure appears only when nextHeader reads the
    // first encrypted block.
    ASSERT_TRUE(openBytes(fresh, archive));
    EXPECT_TRUE(fresh.headersEncrypted);
    EXPECT_EQ(fresh.nextHeader(), 0u);
    EXPECT_TRUE(fresh.stopReading);
    EXPECT_TRUE(shown(kTextChecksumEncrypted));
    EXPECT_EQ(ui.passwordKind, PasswordForHeaders);
  }
}

// With flag 0x0200 the name field holds the narrow name, a zero byte and then the encoded form.
TEST_F(OldBlocks, UnicodeNameFromTheBlock) {
  RawBlockEntry entry;
  // Narrow "a?", then high byte 0x04, flags 01 10 00 00: 'a' from the
  // high byte's block (U+0430), then U+00E9 whole.
  entry.name = std::string("a?\0", 3) + "\x04" + "\x60" + "\x30" + std::string("\xE9\x00", 2);
  const EntryRecord& record = file(entry, 0x0200);
  EXPECT_EQ(std::u16string(record.name), u"\u0430\u00E9");
  // Without the flag, the bytes after a zero are not a name.
  ArchiveReader plain;
  // The same bytes without the flag: the name ends at the zero and keeps its '?'.
  ASSERT_TRUE(openBytes(plain, archive15(block15(0x74, 0, entryBlockBody(entry, 0)))));
  ASSERT_NE(plain.nextHeader(), 0u);
  EXPECT_EQ(std::u16string(plain.fileRecord.name), u"a?");
}

TEST_F(OldBlocks, ExtendedTimes) {
  RawBlockEntry plain;
  plain.name = "t";
  plain.dosTime = kDosTime;
  // Copied by value, as the baseline for the cases below. Comparing differences keeps the local
  // time zone out of the expected numbers.
  const TimeStamp dos = file(plain, 0).mtime;
  ASSERT_TRUE(dos.isSet());

  // The tail starts with 16 bits, four for each time, the modification time on top and creation
  // next. In a group, 8 means present, 4 adds one second, and the low two bits count the remainder
  // bytes. So 0xB is present with three bytes, and 0x9 is present with one.
  struct Case {
    const char* label;
    std::string tail;
    uint64_t mtimeAfterDos;
    bool creation;
    uint64_t ctimeAfterDos;
  } cases[] = {
      // Group 0xC, no remainder: exactly one second more.
      {"odd second", le16(0xC000), kSecond, false, 0},
      // Three remainder bytes, least significant first.
      {"remainder of three bytes", le16(0xB000) + std::string("\x01\x02\x03", 3), 0x030201, false, 0},
      // One byte is the top of the 24-bit count.
      {"remainder of one byte", le16(0x9000) + std::string("\x05", 1), 0x050000, false, 0},
      // Creation carries its own DOS time, here the same, and a second more.
      {"creation", le16(0x8000 | 0x0C00) + le32(kDosTime), 0, true, kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RawBlockEntry entry = plain;
    entry.tail = c.tail;
    ArchiveReader fresh;
    ASSERT_TRUE(openBytes(fresh, archive15(block15(0x74, 0x1000, entryBlockBody(entry, 0x1000)))));
    ASSERT_NE(fresh.nextHeader(), 0u);
    EXPECT_EQ(fresh.fileRecord.mtime.value() - dos.value(), c.mtimeAfterDos);
    EXPECT_EQ(fresh.fileRecord.ctime.isSet(), c.creation);
    // Compared only if a creation time is expected; otherwise there is nothing to subtract from.
    if (c.creation) {
      EXPECT_EQ(fresh.fileRecord.ctime.value() - dos.value(), c.ctimeAfterDos);
    }
    EXPECT_FALSE(fresh.brokenHeader);
  }
}

struct NameCase {
  const char* label;
  std::string narrow;
  std::string encoded;
  std::u16string expected;
};

// The encoded form starts with the shared high byte and a byte of two-bit codes, read from the
// top. Code 0 is a low byte alone, 1 adds the high byte, 2 is a whole character, low byte first,
// and 3 is a run. 0x50 is 01 01, so 0x10 and 0x4F become U+0410 and U+044F. In a run, the low
// seven bits of the length plus 2 give the count, and the top bit says that an offset follows: 'a'
// + 2 = 0x63, in block 04 U+0463.
TEST(UnicodeName, Codes) {
  const NameCase cases[] = {
      {"low bytes", "ab", std::string("\x00\x00", 2) + "ab", u"ab"},
      {"high byte", "??", std::string("\x04\x50", 2) + "\x10\x4F", u"\u0410\u044F"},
      {"whole characters", "??", std::string("\x00\xA0", 2) + "\x2D\x4E\x87\x65", u"\u4E2D\u6587"},
      // L = 0x81, K = 2: three characters from the narrow bytes plus 2, in
      // the high byte's block.
      {"run with offset", "abc", std::string("\x04\xC0\x81\x02", 4), u"\u0463\u0464\u0465"},
      // L = 1, no offset: three narrow characters copied.
      {"run copied", "xyz", std::string("\x00\xC0\x01", 3), u"xyz"},
      {"surrogate pair", "??", std::string("\x00\xA0", 2) + std::string("\x3D\xD8\x00\xDE", 4), u"\U0001F600"},
      {"cut encoded bytes", "ab", std::string("\x00\x80", 2) + "\x41", u""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.label);
    char16_t out[64];
    // The encoded bytes may contain zeros, so their size is passed. The last argument counts
    // characters, not bytes.
    decodeUnicodeName(c.narrow.c_str(), reinterpret_cast<const uint8_t*>(c.encoded.data()), c.encoded.size(), out, 64);
    // Reading stops at the terminator, so the decoder must write one even when the encoded bytes
    // are cut and the name is empty.
    EXPECT_EQ(std::u16string(out), c.expected);
  }
}

TEST(UnicodeName, OutputIsCutAndTerminated) {
  const std::string encoded = std::string("\x00\x00", 2) + "abcd";
  // No zero is in the array beforehand, so the terminator must come from the decoder. Three places
  // leave room for two characters.
  char16_t out[3] = {u'x', u'x', u'x'};
  decodeUnicodeName("abcd", reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), out, 3);
  EXPECT_EQ(std::u16string(out), u"ab");
}

TEST(LocalTime, DosTimesAndPartsRoundTrip) {
  // A DOS time counts years from 1980 and seconds in steps of two: 41 gives 2021 and 15 gives 30.
  const TimeStamp time = fromDosTime(kDosTime);
  ASSERT_TRUE(time.isSet());
  const LocalTimeParts parts = toLocalParts(time);
  EXPECT_EQ(parts.year, 2021);
  EXPECT_EQ(parts.month, 6);
  EXPECT_EQ(parts.day, 15);
  EXPECT_EQ(parts.hour, 10);
  EXPECT_EQ(parts.minute, 20);
  EXPECT_EQ(parts.second, 30);
  EXPECT_EQ(parts.remainder, 0u);
  LocalTimeParts finer = parts;
  // The remainder is in ticks below one second, so it is added to the time value as it stands.
  finer.remainder = 1234567;
  EXPECT_EQ(fromLocalParts(finer).value(), time.value() + 1234567);
}

TEST(LocalTime, InvalidPartsGiveNoTime) {
  // Impossible dates must give an unset time and not roll over, as April 31 would to May 1. 2021
  // has no February 29, and hour 24 is out of range.
  const LocalTimeParts invalid[] = {
      {2021, 2, 29, 0, 0, 0, 0}, {2021, 13, 1, 0, 0, 0, 0}, {2021, 0, 1, 0, 0, 0, 0},
      {2021, 1, 1, 24, 0, 0, 0}, {2021, 4, 31, 0, 0, 0, 0},
  };
  for (const LocalTimeParts& parts : invalid) {
    SCOPED_TRACE(std::to_string(parts.month) + "/" + std::to_string(parts.day) + " " + std::to_string(parts.hour));
    EXPECT_FALSE(fromLocalParts(parts).isSet());
  }
  // 2020 is a leap year, so this date is valid, and 23:59:59 is the last second of the day.
  EXPECT_TRUE(fromLocalParts({2020, 2, 29, 23, 59, 59, 0}).isSet());
}

}  // namespace

}  // namespace vek
