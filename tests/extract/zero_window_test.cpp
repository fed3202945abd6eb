// Compressed entries whose header names no window (the 5.0 dictionary
// exponent 15, a size of 0): their data fails like damaged data, and the
// run goes on, for files and for the comment alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../archive/raw_archive.h"
#include "crypt/crc32.h"
#include "extraction_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextOutOfMemory = 112;
constexpr uint32_t kTextChecksum = 123;
// Method 3, dictionary exponent 15.
constexpr uint64_t kNoWindow = 3 << 7 | 15 << 10;

// CRC-32 in its usual form: it starts from all ones and the result is inverted.
uint32_t crcOf(const std::string& bytes) { return ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size()); }

// The checksum and unpacked size describe `contents`, while `data` is what really follows the
// header, so the two can disagree. For bad.txt the header promises the 5 bytes of "hello" and 3
// bytes of data follow. A stored entry passes the same text for both.
std::string entryHeader(uint64_t type, const std::string& name, const std::string& contents,
                        uint64_t compression, const std::string& data) {
  RawEntry entry;
  entry.fileFlags = 0x04;
  entry.crc = crcOf(contents);
  entry.unpackedSize = contents.size();
  entry.compression = compression;
  entry.name = name;
  return header50(type, 0, entryBody(entry), "", data.size()) + data;
}

class ZeroWindow : public ExtractionTest {};

// The good entry comes second, so it arrives only if the reader gets past the failed one's data.
// The missing window must be reported as a checksum error, not as a failed allocation.
TEST_F(ZeroWindow, AFileWithoutAWindowFailsItsChecksumAndTheRunGoesOn) {
  const std::string archive = archive50(entryHeader(2, "bad.txt", "hello", kNoWindow, "\x12\x34\x56") +
                                        entryHeader(2, "good.txt", "good", 0, "good"));
  scratch.write("t.vek", archive);
  extract("t.vek");
  EXPECT_EQ(errorState.code, ExitDataError);
  EXPECT_TRUE(shown(kTextChecksum));
  EXPECT_FALSE(shown(kTextOutOfMemory));
  EXPECT_FALSE(fs::exists(out("bad.txt")));
  EXPECT_EQ(readFile(out("good.txt")), "good");
}

// Here type 3 with the name CMT carries the comment, and the reader is asked for it directly,
// without an extraction. The failure shows only as a false result, with no out-of-memory text or
// exit code.
TEST_F(ZeroWindow, ACommentWithoutAWindowIsNoComment) {
  const std::string archive = archive50(entryHeader(3, "CMT", "Title=x", kNoWindow, "\x12\x34\x56") +
                                        entryHeader(2, "good.txt", "good", 0, "good"));
  ArchiveReader reader;
  ASSERT_TRUE(openBytes(reader, archive));
  GrowArray<char16_t> comment;
  EXPECT_FALSE(reader.readComment(comment));
  EXPECT_FALSE(shown(kTextOutOfMemory));
  EXPECT_NE(errorState.code, ExitOutOfMemory);
}

}  // namespace

}  // namespace vek
