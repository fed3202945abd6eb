/*
 * Builds single headers of the 5.0 format byte by byte, opens them through ArchiveReader and
 * checks what lands in its records. Each test wraps a header with archive50 or signature50, opens
 * the bytes, calls nextHeader and then reads fileRecord, serviceRecord, cryptRecord or mainRecord.
 * Extra records travel as strings appended to an entry, so a test controls their exact length.
 * Messages and exit codes gather in the fixture's ui and errorState, which loops must clear
 * between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_fixture.h"
#include "crypt/sha256.h"
#include "raw_archive.h"

namespace vek {

namespace {

// Message ids, looked up with shown() so that the checks do not depend on wording.
constexpr uint32_t kTextUnknownEncryption = 200;
constexpr uint32_t kTextWrongPassword = 201;
constexpr uint32_t kTextUnexpectedEnd = 103;

// The helpers open the one shared reader and return references into it, so a test that needs a
// second archive makes its own ArchiveReader and leaves the earlier reference alone.
class RawHeaders : public ArchiveTest {
 protected:
  // Opens an archive holding `headers` and reads the first of them.
  ArchiveReader& readFirst(const std::string& headers) {
    // EXPECT is used because ASSERT can only return from a void function. A failed open therefore
    // still goes on to nextHeader.
    EXPECT_TRUE(openBytes(reader, archive50(headers)));
    EXPECT_NE(reader.nextHeader(), 0u);
    return reader;
  }
  // Type 2 is a file header, whose fields end up in fileRecord; a service header, type 3, would
  // fill serviceRecord instead.
  const EntryRecord& file(const RawEntry& entry, const std::string& extra = "") {
    return readFirst(header50(2, 0, entryBody(entry), extra)).fileRecord;
  }
  ArchiveReader reader;
};

RawEntry named(const std::string& name) {
  RawEntry entry;
  entry.name = name;
  return entry;
}

// The stored checksum is the first four bytes of the SHA-256 digest of the check value.
std::string checksumOf(const std::string& check) {
  Sha256Hasher sha;
  sha.update(check.data(), check.size());
  uint8_t digest[Sha256Hasher::kDigestSize];
  sha.result(digest);
  return std::string(reinterpret_cast<char*>(digest), 4);
}

// An encryption record with a password check.
std::string cryptRecord(const std::string& check, const std::string& checksum, uint64_t version = 0,
                        uint8_t kdf = 15) {
  // Field order matters: version, flags, one KDF byte, 16 bytes of 's', 16 bytes of IV, then the
  // 8-byte check and its 4-byte checksum. The two fillers differ so that a reader off by one field
  // shows up in the IV.
  return extraRecord(1, varint(version) + varint(0x03) + std::string(1, static_cast<char>(kdf)) +
                            std::string(16, 's') + std::string(16, 'i') + check + checksum);
}

TEST_F(RawHeaders, FileFieldsFromTheHeader) {
  RawEntry entry = named("dir/x.txt");
  entry.fileFlags = 0x02 | 0x04;
  entry.unpackedSize = 123456789012ULL;
  entry.attributes = 0x21;
  entry.mtime = 0;
  entry.crc = 0xA1B2C3D4;
  // Packs four fields into one number: 3 in the low bits gives version 53, 0x40 marks a solid
  // entry, 2 at bit 7 is the method, and 5 at bit 10 doubles the smallest dictionary five times,
  // 0x20000 << 5 = 4 MiB.
  entry.compression = 3 | 0x40 | (2u << 7) | (5u << 10);
  const EntryRecord& got = file(entry);
  EXPECT_EQ(std::u16string(got.name), u"dir\\x.txt");
  EXPECT_EQ(got.unpackedSize, 123456789012LL);
  EXPECT_EQ(got.attributes, 0x21u);
  EXPECT_EQ(got.mtime.value(), 116444736000000000ULL);  // Unix time 0
  EXPECT_EQ(got.hashType, HashCrc32);
  // The checksum is kept in stored order, least significant byte first, so 0xA1B2C3D4 reads back
  // as D4 C3 B2 A1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.hashValue), 4), "\xD4\xC3\xB2\xA1");
  EXPECT_EQ(got.unpackVersion, 53);
  EXPECT_EQ(got.method, 2);
  EXPECT_TRUE(got.solidEntry);
  EXPECT_EQ(got.dictionarySize, 0x20000u << 5);
  EXPECT_TRUE(got.largeSizes);
}

TEST_F(RawHeaders, SizesAndDictionaries) {
  RawEntry unknown = named("u");
  unknown.fileFlags = 0x08;
  // With flag 0x08 set, the 5 stored here must be ignored in favour of the marker for an unknown
  // size.
  unknown.unpackedSize = 5;
  const EntryRecord& u = file(unknown);
  EXPECT_TRUE(u.sizeNotStored);
  EXPECT_EQ(u.unpackedSize, 0x7FFFFFFF7FFFFFFFLL);

  struct Case {
    uint64_t exponent;
    bool directory;
    uint32_t size;
  };
  // The size is 0x20000 << exponent. Exponent 14 gives 0x80000000, the largest that fits 32 bits;
  // 15 would need bit 32 and yields 0. A directory has no dictionary, whatever its exponent says.
  for (const Case& c : {Case{0, false, 0x20000}, Case{14, false, 0x80000000u}, Case{15, false, 0},
                        Case{3, true, 0}}) {
    RawEntry entry = named("d");
    entry.compression = c.exponent << 10;
    entry.fileFlags = c.directory ? 0x01 : 0;
    ArchiveReader other;
    ASSERT_TRUE(openBytes(other, archive50(header50(2, 0, entryBody(entry)))));
    other.nextHeader();
    EXPECT_EQ(other.fileRecord.dictionarySize, c.size) << c.exponent;
  }
}

TEST_F(RawHeaders, NamesBecomeSafeForThisSystem) {
  struct Case {
    uint64_t host;
    std::string name;
    std::u16string expected;
    uint32_t attributes;
  };
  // For host 0 a backslash or colon inside a stored name turns into an underscore, while the
  // forward slash is the real separator and becomes a backslash. The third name holds 'e' plus a
  // combining accent and must come out as one character.
  const Case cases[] = {
      {0, "dir\\x:y", u"dir_x_y", 0x21},
      {0, "dir/x", u"dir\\x", 0x21},
      {1, "cafe\xCC\x81", u"caf\u00E9", 0x21},  // composed
      {7, "other", u"other", 0x20},             // unknown host: plain attributes
  };
  for (const Case& c : cases) {
    RawEntry entry = named(c.name);
    entry.hostOs = c.host;
    entry.attributes = 0x21;
    ArchiveReader other;
    ASSERT_TRUE(openBytes(other, archive50(header50(2, 0, entryBody(entry)))));
    other.nextHeader();
    EXPECT_EQ(std::u16string(other.fileRecord.name), c.expected);
    EXPECT_EQ(other.fileRecord.attributes, c.attributes);
  }
}

// The flags byte counts towards the length: 1 + 4 = 5 bytes are too few, 1 + 8 = 9 are enough. Bit
// 0x01 selects Unix seconds, 0x02 a modification time and 0x04 a creation time.
TEST_F(RawHeaders, TimeRecordsNeedRoomForAWindowsTime) {
  // Unix modification time only: 5 bytes of data, ignored.
  EXPECT_EQ(file(named("a"), extraRecord(3, varint(0x03) + le32(1000))).mtime.value(), 0u);
  ArchiveReader other;
  // Without bit 0x01 the eight bytes are already a Windows time and are taken unchanged.
  ASSERT_TRUE(openBytes(other, archive50(header50(2, 0, entryBody(named("a")),
                                                   extraRecord(3, varint(0x02) + le64(987654321))))));
  other.nextHeader();
  EXPECT_EQ(other.fileRecord.mtime.value(), 987654321u);
  // Two Unix times make 9 bytes and are used.
  ArchiveReader third;
  ASSERT_TRUE(openBytes(third, archive50(header50(2, 0, entryBody(named("a")),
                                                   extraRecord(3, varint(0x07) + le32(0) + le32(1))))));
  third.nextHeader();
  EXPECT_EQ(third.fileRecord.mtime.value(), 116444736000000000ULL);
  // One Unix second is 10,000,000 ticks of 100 ns, added to the ticks of Unix time 0.
  EXPECT_EQ(third.fileRecord.ctime.value(), 116444736010000000ULL);
}

// The record holds flags and then the version number. Zero leaves the name as it is; 3 turns
// "a.txt" into "a.txt;3".
TEST_F(RawHeaders, VersionRecordsAppendTheNumber) {
  EXPECT_EQ(std::u16string(file(named("a.txt"), extraRecord(4, varint(0) + varint(0))).name), u"a.txt");
  ArchiveReader other;
  ASSERT_TRUE(openBytes(other, archive50(header50(2, 0, entryBody(named("a.txt")),
                                                   extraRecord(4, varint(0) + varint(3))))));
  other.nextHeader();
  EXPECT_EQ(std::u16string(other.fileRecord.name), u"a.txt;3");
  EXPECT_TRUE(other.fileRecord.versionPresent);
}

TEST_F(RawHeaders, RedirectionTargets) {
  // The record is type 2, flags 1 for a directory target, then the length and bytes of the target.
  // A new reader per call keeps one target from showing through in the next.
  auto target = [&](const std::string& bytes) {
    ArchiveReader other;
    EXPECT_TRUE(openBytes(other, archive50(header50(2, 0, entryBody(named("link")),
                                                     extraRecord(5, varint(2) + varint(1) +
                                                                        varint(bytes.size()) + bytes)))));
    other.nextHeader();
    EXPECT_EQ(other.fileRecord.redirType, RedirWindowsSymlink);
    EXPECT_TRUE(other.fileRecord.redirIsDir);
    return std::u16string(other.fileRecord.redirTarget);
  };
  EXPECT_EQ(target("../up/there"), u"..\\up\\there");
  // At 8191 bytes the target is dropped and stays empty. One byte less is accepted, then shortened
  // to 2047 characters, which with the terminator makes 2048.
  EXPECT_EQ(target(std::string(8191, 'a')), u"");
  EXPECT_EQ(target(std::string(8190, 'a')).size(), 2047u);  // cut to the name buffer
}

TEST_F(RawHeaders, EncryptionRecords) {
  const std::string check = "12345678";
  const std::string zero(8, '\0');
  struct Case {
    const char* what;
    uint64_t type;
    std::string record;
    bool checkPresent;
    bool unknown;
  };
  // A check counts only if its checksum matches. An all-zero check with a matching checksum still
  // counts in a file header but not in a service header. An unknown version and a KDF count of 25
  // both bring the warning, yet only the version stops the rest of the record from being used.
  const std::vector<Case> cases = {
      {"valid check", 2, cryptRecord(check, checksumOf(check)), true, false},
      {"check with a wrong checksum", 2, cryptRecord(check, "abcd"), false, false},
      {"zero check in a file header", 2, cryptRecord(zero, checksumOf(zero)), true, false},
      {"zero check in a service header", 3, cryptRecord(zero, checksumOf(zero)), false, false},
      {"version 1", 2, cryptRecord(check, checksumOf(check), 1), false, true},
      {"KDF count 25", 2, cryptRecord(check, checksumOf(check), 0, 25), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both belong to the fixture and outlive the case. Without the reset, an earlier warning would
    // satisfy shown() here.
    ui.lines.clear();
    errorState.code = ExitSuccess;
    ArchiveReader other;
    ASSERT_TRUE(openBytes(other, archive50(header50(c.type, 0, entryBody(named("e")), c.record))));
    other.nextHeader();
    const EntryRecord& got = c.type == 2 ? other.fileRecord : other.serviceRecord;
    EXPECT_EQ(got.pswCheckPresent != 0, c.checkPresent);
    EXPECT_EQ(shown(kTextUnknownEncryption), c.unknown);
    EXPECT_EQ(errorState.code, c.unknown ? ExitWarning : ExitSuccess);
    // A record of unknown version is not interpreted, so the entry does not count as encrypted.
    // With KDF count 25 the other fields are still filled in.
    if (std::string(c.what) == "version 1") {
      EXPECT_FALSE(got.encrypted);
    } else {
      EXPECT_TRUE(got.encrypted);
      EXPECT_EQ(got.encryptionMethod, 5);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.iv), 16), std::string(16, 'i'));
    }
  }
}

// A walk passes file, service and end headers, three in all. The service header comes after the
// file header, so a reader that shared one record would have replaced "file.txt" with "STM".
TEST_F(RawHeaders, ServiceHeadersLeaveTheFileRecordAlone) {
  const std::string headers = header50(2, 0, entryBody(named("file.txt"))) +
                              header50(3, 0, entryBody(named("STM")), extraRecord(7, ":ads"));
  ASSERT_TRUE(openBytes(reader, archive50(headers)));
  EXPECT_EQ(walkKinds(reader).size(), 3u);
  EXPECT_EQ(std::u16string(reader.fileRecord.name), u"file.txt");
  // The service data is raw bytes, so its size is passed along instead of relying on a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.serviceRecord.serviceData.data()),
                        reader.serviceRecord.serviceData.size()),
            ":ads");
}

TEST_F(RawHeaders, UnknownHeaderTypesAreStepped) {
  // The header of type 9 declares 3 bytes of data. The walk must step over "abc" too, or it would
  // read those letters as the next header.
  const std::string headers = header50(9, 0x04, "whatever", "", 3) + "abc" + header50(2, 0, entryBody(named("f")));
  ASSERT_TRUE(openBytes(reader, archive50(headers)));
  // An unknown type is reported as HeaderNone, so that value does not mean the end of the walk.
  EXPECT_EQ(walkKinds(reader), (std::vector<HeaderKind>{HeaderNone, HeaderFile, HeaderEndOfArchive}));
}

TEST_F(RawHeaders, CryptHeaders) {
  const std::string check = "abcdefgh";
  // Laid out like the encryption record of an entry, but without an IV: the IV stands in front of
  // the encrypted header that follows.
  auto cryptHeader = [&](uint64_t version, uint8_t kdf) {
    return header50(4, 0, varint(version) + varint(1) + std::string(1, static_cast<char>(kdf)) +
                              std::string(16, 'S') + check + checksumOf(check));
  };
  // Rejected encryption ends the walk before the main header.
  for (auto [version, kdf] : {std::pair<uint64_t, uint8_t>{1, 15}, {0, 25}}) {
    ui.lines.clear();
    ArchiveReader other;
    EXPECT_FALSE(openBytes(other, signature50() + cryptHeader(version, kdf) + mainHeader50()));
    EXPECT_TRUE(shown(kTextUnknownEncryption));
  }
  // The header after the encryption header needs the password: a refused
  // prompt ends the run; a password whose check value differs ends the walk
  // before anything is decrypted; a missing IV is an unexpected end.
  const std::string encryptedArchive = signature50() + cryptHeader(0, 0) + std::string(64, 'E');
  ui.lines.clear();
  errorState.code = ExitSuccess;
  ArchiveReader refused;
  // This case must come before passwordAnswer is set below, since it relies on the prompt being
  // refused.
  EXPECT_THROW(openBytes(refused, encryptedArchive), VEK_EXIT);
  EXPECT_EQ(errorState.code, ExitUserBreak);
  EXPECT_EQ(ui.passwordKind, PasswordForHeaders);

  ui.passwordAnswer = u"not the password";
  errorState.code = ExitSuccess;
  ArchiveReader wrong;
  EXPECT_FALSE(openBytes(wrong, encryptedArchive));
  // The encryption header itself was read in full, so its fields are filled although the opening
  // failed.
  EXPECT_TRUE(wrong.headersEncrypted);
  EXPECT_TRUE(wrong.cryptRecord.pswCheckPresent);
  EXPECT_EQ(wrong.cryptRecord.kdfCount, 0u);
  EXPECT_TRUE(wrong.stopReading);
  EXPECT_TRUE(shown(kTextWrongPassword));
  EXPECT_EQ(errorState.code, ExitBadPassword);

  ui.lines.clear();
  errorState.code = ExitSuccess;
  ArchiveReader cut;
  // Ten bytes are fewer than the 16 of an IV, so the input ends before any check of the password
  // can matter.
  EXPECT_FALSE(openBytes(cut, signature50() + cryptHeader(0, 0) + std::string(10, 'E')));
  EXPECT_TRUE(shown(kTextUnexpectedEnd));
  EXPECT_EQ(errorState.code, ExitWarning);
}

TEST_F(RawHeaders, LocatorRecordOfTheMainHeader) {
  // The record holds flags, the quick-open offset and the recovery offset. Offsets count from the
  // start of the main header, which follows the 8-byte signature, so 100 becomes 108. An offset of
  // 0 means absent and stays 0, not 8.
  const std::string main = mainHeader50(0, extraRecord(1, varint(3) + varint(100) + varint(0)));
  ASSERT_TRUE(openBytes(reader, signature50() + main + endHeader50()));
  EXPECT_TRUE(reader.mainRecord.locatorPresent);
  EXPECT_EQ(reader.mainRecord.quickOpenPos, 8 + 100);
  EXPECT_EQ(reader.mainRecord.recoveryPos, 0);
}

}  // namespace

}  // namespace vek
