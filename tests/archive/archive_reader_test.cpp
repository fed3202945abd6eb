/*
 * Checks the archive reader against a second, independent parser. Archives are packed in-process,
 * checkArchive lists what their headers hold, and the reader then walks the same bytes while each
 * file or service entry is compared in order. Further tests cover comments, archives behind an
 * executable module, and searches for headers by kind or name. The reader works from a file
 * position that its calls move, so the order of nextHeader, data reads and skipToNextHeader
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "base/utf8.h"
#include "crypt/blake2sp.h"
#include "crypt/crc32.h"

namespace vek {

namespace {

// The seconds between 1601 and 1970, turned into ticks of 100 nanoseconds, which move Unix times
// to the base used by the reader.
constexpr uint64_t kEpochTicks = 11644473600ULL * 10000000ULL;

// UTF-16 never needs more units than UTF-8 has bytes, so size + 1 leaves room for the terminator
// as well. The result ends at the first null character.
std::u16string wide(const std::string& utf8) {
  std::vector<char16_t> buffer(utf8.size() + 1);
  utf8Decode(utf8.c_str(), buffer.data(), buffer.size());
  return buffer.data();
}

// What the reader should hold for an entry, as the independent checker saw
// the header.
std::u16string expectedName(const CheckedEntry& entry) {
  std::u16string name = wide(entry.name);
  if (entry.type == 2) {
    for (char16_t& c : name) {
      if (c == u'/') c = u'\\';
    }
    if (entry.version != 0) name += u";" + wide(std::to_string(entry.version));
  }
  return name;
}

// Unix seconds are shifted to 1601 before scaling, so 0 becomes 116444736000000000; other values
// are already ticks.
uint64_t expectedTicks(const CheckedEntry& entry, uint64_t value) {
  return entry.timesAreUnix ? (value + 11644473600ULL) * 10000000ULL : value;
}

// Every field the header carries, compared with what the checker read.
void expectSameEntry(const EntryRecord& got, const CheckedEntry& want) {
  SCOPED_TRACE(want.name);
  EXPECT_EQ(std::u16string(got.name), expectedName(want));
  EXPECT_EQ(got.directory != 0, want.directory);
  EXPECT_EQ(got.unpackedSize, static_cast<int64_t>(want.unpackedSize));
  EXPECT_EQ(got.attributes, static_cast<uint32_t>(want.attributes));
  EXPECT_EQ(got.packedSize, static_cast<int64_t>(want.dataSize));
  // The method is held in bits 7 to 9 of the compression field.
  EXPECT_EQ(got.method, (want.compression >> 7) & 7);
  EXPECT_EQ(got.hostOs, want.hostOs);
  // If an entry carries both hashes, the BLAKE2sp value is the one the reader must keep.
  if (want.hasBlake2sp) {
    EXPECT_EQ(got.hashType, HashBlake2sp);
    EXPECT_EQ(0, std::memcmp(got.hashValue, want.blake2sp.data(), 32));
  } else if (want.hasCrc) {
    EXPECT_EQ(got.hashType, HashCrc32);
    uint32_t crc;
    std::memcpy(&crc, got.hashValue, 4);
    EXPECT_EQ(crc, want.crc);
  } else {
    EXPECT_EQ(got.hashType, HashNone);
  }
  // A Unix modification time takes precedence over the general one. A time of 0 in the checker's
  // result means there is nothing to compare.
  if (want.hasUnixModified) {
    EXPECT_EQ(got.mtime.value(), want.unixModified * 10000000ULL + kEpochTicks);
  } else if (want.modified != 0) {
    EXPECT_EQ(got.mtime.value(), expectedTicks(want, want.modified));
  }
  if (want.created != 0) {
    EXPECT_EQ(got.ctime.value(), expectedTicks(want, want.created));
  }
  if (want.accessed != 0) {
    EXPECT_EQ(got.atime.value(), expectedTicks(want, want.accessed));
  }
  EXPECT_EQ(got.redirType, static_cast<int32_t>(want.redirectionType));
  if (want.hasRedirection) {
    std::u16string target = wide(want.redirectionTarget);
    for (char16_t& c : target) {
      if (c == u'/') c = u'\\';
    }
    EXPECT_EQ(std::u16string(got.redirTarget), target);
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.serviceData.data()), got.serviceData.size()),
            want.serviceData);
}

class ReaderRoundTrip : public ArchiveTest {
 protected:
  // same.bin repeats the content of b.bin so that the --dedup variant has a duplicate to find. The
  // empty folder adds an entry without data.
  void SetUp() override {
    ArchiveTest::SetUp();
    scratch.write("in/a.txt", "hello");
    scratch.write("in/dir/b.bin", patternBytes(5000, 1));
    scratch.write("in/dir/same.bin", patternBytes(5000, 1));
    scratch.makeFolder("in/dir/empty");
    scratch.write("stream.bin", "stream data");
    scratch.write("acl.bin", "descriptor bytes");
    scratch.write("comment.txt", "Title=安装\nSilent=1\n");
  }

  // Walks `bytes` with the reader and compares every entry with the checker.
  void expectWalkMatchesChecker(const std::string& bytes, uint32_t sfxOffset) {
    const CheckedArchive checked = checkArchive(bytes, sfxOffset);
    // The checker must accept the bytes first, or a mismatch below would not tell which side is
    // wrong. The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
    ArchiveReader reader;
    ASSERT_TRUE(openBytes(reader, bytes));
    EXPECT_EQ(reader.sfxOffset, sfxOffset);
    EXPECT_EQ(reader.format, FormatCurrent);
    EXPECT_EQ(reader.solid != 0, (checked.archiveFlags & 0x04) != 0);
    size_t index = 0;
    while (reader.nextHeader() != 0) {
      if (reader.headerKind == HeaderFile || reader.headerKind == HeaderService) {
        // Stops before the index leaves the list if the reader finds more entries than the
        // checker; the count after the loop catches the opposite case.
        ASSERT_LT(index, checked.entries.size());
        const CheckedEntry& want = checked.entries[index++];
        EXPECT_EQ(reader.headerKind, static_cast<HeaderKind>(want.type));
        expectSameEntry(reader.headerKind == HeaderFile ? reader.fileRecord : reader.serviceRecord, want);
        if (reader.headerKind == HeaderService) {
          // The data has to be read while the reader is still at this header, before the skip
          // below. It is kept in serviceData so that a test can look for its own contents.
          GrowArray<uint8_t> data;
          EXPECT_TRUE(reader.readServiceData(&data, nullptr));
          serviceData.emplace_back(reinterpret_cast<const char*>(data.data()), data.size());
        }
      }
      reader.skipToNextHeader();
    }
    EXPECT_EQ(index, checked.entries.size());
    EXPECT_EQ(reader.headerKind, HeaderEndOfArchive);
    EXPECT_EQ(errorState.code, ExitSuccess);
    EXPECT_TRUE(ui.lines.empty()) << std::string(ui.lines.front().begin(), ui.lines.front().end());
  }

  std::vector<std::string> serviceData;
};

TEST_F(ReaderRoundTrip, EveryRecordKindReadsBackAsWritten) {
  std::vector<std::vector<std::string>> variants = {
      {"--times", "mca", "--hash", "blake2sp", "--dedup"},
      {"--unix-times", "--host", "unix"},
      {"--times", "mc", "--unix-times"},
  };
#ifndef _WIN32
  // Owners exist only where the writer can read them.
  variants[0].push_back("--owner");
#endif
  // The trace line reads options[1], so each variant needs at least two elements.
  for (const auto& options : variants) {
    SCOPED_TRACE(options.front() + " " + options[1]);
    std::vector<std::string> line = {"-m", "0", "--comment", scratch.text("comment.txt"),
                                     "--file-version", "a.txt=3",
                                     "--add-stream", "a.txt:extra=" + scratch.text("stream.bin"),
                                     "--add-acl", "dir=" + scratch.text("acl.bin")};
    line.insert(line.end(), options.begin(), options.end());
    line.push_back(scratch.text("in"));
    const std::string bytes = pack("test.vek", line);
    // Without this, data collected from the previous variant would satisfy the searches below.
    serviceData.clear();
    expectWalkMatchesChecker(bytes, 0);
    EXPECT_NE(std::find(serviceData.begin(), serviceData.end(), "stream data"), serviceData.end());
    EXPECT_NE(std::find(serviceData.begin(), serviceData.end(), "descriptor bytes"), serviceData.end());
  }
}

TEST_F(ReaderRoundTrip, CommentIsReadAsText) {
  const std::string bytes =
      pack("test.vek", {"-m", "0", "--comment", scratch.text("comment.txt"), scratch.text("in")});
  ArchiveReader reader;
  ASSERT_TRUE(openBytes(reader, bytes));
  EXPECT_TRUE(reader.commentPresent);
  // Reading the comment moves within the file, so it must put the position back, or a walk started
  // afterwards would begin in the wrong place.
  const int64_t position = reader.file().tell();
  GrowArray<char16_t> text;
  ASSERT_TRUE(reader.readComment(text));
  EXPECT_EQ(std::u16string(text.data(), text.size()), u"Title=安装\nSilent=1\n");
  EXPECT_EQ(reader.file().tell(), position);
  // The walk still starts at the first header after the main header.
  EXPECT_EQ(reader.nextHeader() != 0, true);
  EXPECT_EQ(reader.headerKind, HeaderService);
}

TEST_F(ReaderRoundTrip, ArchiveWithoutCommentHasNone) {
  const std::string bytes = pack("test.vek", {"-m", "0", scratch.text("in")});
  ArchiveReader reader;
  ASSERT_TRUE(openBytes(reader, bytes));
  EXPECT_FALSE(reader.commentPresent);
  GrowArray<char16_t> text;
  EXPECT_FALSE(reader.readComment(text));
}

TEST_F(ReaderRoundTrip, SelfExtractorsWithAndWithoutTranslationBlock) {
  // A stand-in module: bytes that hold no signature.
  scratch.write("module.exe", "MZ" + std::string(70000, 'x'));
  scratch.write("locale.txt", "1a2b3c4d=Install\n");
  for (bool withLocale : {false, true}) {
    SCOPED_TRACE(withLocale);
    std::vector<std::string> line = {"-m", "0", "--sfx", scratch.text("module.exe")};
    if (withLocale) {
      line.push_back("--locale");
      line.push_back(scratch.text("locale.txt"));
    }
    line.push_back("--comment");
    line.push_back(scratch.text("comment.txt"));
    line.push_back(scratch.text("in"));
    const std::string bytes = pack("test.vek", line);
    const size_t start = bytes.find(std::string("Vek!\x1A\x07\x01", 7));
    ASSERT_NE(start, std::string::npos);
    EXPECT_GE(start, 70002u);
    expectWalkMatchesChecker(bytes, static_cast<uint32_t>(start));
    ArchiveReader reader;
    ASSERT_TRUE(openBytes(reader, bytes));
    GrowArray<char16_t> text;
    EXPECT_TRUE(reader.readComment(text));
    // The main header begins 8 bytes after the archive start, and its size leads to the next
    // header. The module's length has to be part of this position.
    EXPECT_EQ(reader.afterMainHeaderPos(),
              static_cast<int64_t>(start + 8 + reader.mainRecord.headerSize));
  }
}

// Searches go forward from the current position and do not wrap around. A search without a match
// uses up the rest of the archive, which is why the test seeks back to the position after the main
// header before it looks for another kind.
TEST_F(ReaderRoundTrip, FindsHeadersByKindAndServiceName) {
  const std::string bytes =
      pack("test.vek", {"-m", "0", "--comment", scratch.text("comment.txt"), "--add-acl",
                        "a.txt=" + scratch.text("acl.bin"), scratch.text("in")});
  ArchiveReader reader;
  ASSERT_TRUE(openBytes(reader, bytes));
  EXPECT_NE(reader.findServiceHeader(u"ACL"), 0u);
  EXPECT_EQ(std::u16string(reader.serviceRecord.name), u"ACL");
  // The file record still holds the file the descriptor belongs to.
  EXPECT_EQ(std::u16string(reader.fileRecord.name), u"a.txt");
  reader.skipToNextHeader();
  EXPECT_EQ(reader.findServiceHeader(u"acl"), 0u);  // names are case-sensitive
  reader.file().seek(reader.afterMainHeaderPos(), SeekBegin);
  EXPECT_NE(reader.findHeaderOfKind(HeaderEndOfArchive), 0u);
  reader.file().seek(reader.afterMainHeaderPos(), SeekBegin);
  EXPECT_EQ(reader.findHeaderOfKind(HeaderCrypt), 0u);  // stops at the end header
  EXPECT_EQ(reader.headerKind, HeaderEndOfArchive);
}

}  // namespace

}  // namespace vek
