// Archives built to exhaust the extractor, run through the real
// self-extractor: sizes and windows claimed far beyond the data, a stream
// that expands past its stated size, a path nested past every buffer, and
// 10^5 entries. Each run must end with a clear exit code, in time that
// follows the real output, and with bounded memory: the largest child
// process's peak resident size (getrusage) stays under a fixed bound.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../archive/raw_archive.h"
#include "crypt/crc32.h"
#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

// Far below any window that a claimed size could make the run touch.
constexpr long kMaxChildRssKiB = 256 * 1024;

long largestChildRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// 5.0 compression info: method 3, the window 128 KiB << exponent, and the
// solid bit, which keeps the window from being cut to the entry's size.
uint64_t compressionInfo(uint64_t exponent, bool solid) { return 3 << 7 | exponent << 10 | (solid ? 1 << 6 : 0); }

class ResourceBombTest : public SfxTest {
 protected:
  // The module followed by `archive`: what vekpack's --sfx makes, without
  // the writer checking what the archive claims.
  void makeRawSfx(const std::string& archive) {
    const std::string sfx = readFile(scratch.path(module)) + archive;
    std::ofstream(scratch.path("bomb.exe"), std::ios::binary | std::ios::trunc) << sfx;
    fs::permissions(scratch.path("bomb.exe"), fs::perms::owner_exec, fs::perm_options::add);
  }
  // The packed bytes and entry of a file that vekpack compressed.
  CheckedEntry compressed(const std::string& contents, std::string& packed) {
    scratch.write("src/data.bin", contents);
    makeSfx("made.exe", "src", {"-m", "3"});
    const CheckedArchive archive = archiveOf("made.exe");
    const std::string bytes = readFile(scratch.path("made.exe"));
    const CheckedEntry& entry = archive.entries.at(0);
    packed = bytes.substr(entry.dataOffset, entry.dataSize);
    return entry;
  }
  static std::string fileHeader(const RawEntry& entry, const std::string& data) {
    return header50(2, 0, entryBody(entry), "", data.size()) + data;
  }
  ProgramResult runBomb() {
    fs::remove_all(scratch.path("out"));
    return extract("bomb.exe", "out");
  }
};

// A stored entry that claims 2^50 bytes and holds three: the copy ends
// with the data, the file fails and is removed.
TEST_F(ResourceBombTest, HugeClaimedSize) {
  RawEntry entry;
  entry.fileFlags = 0x04;
  entry.crc = 0x12345678;
  entry.unpackedSize = uint64_t{1} << 50;
  entry.name = "huge.bin";
  makeRawSfx(archive50(fileHeader(entry, "abc")));
  const ProgramResult result = runBomb();
  EXPECT_EQ(result.exitCode, 3) << result.output;
  EXPECT_NE(result.output.find("huge.bin 校验和错误"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(scratch.path("out/huge.bin")));
  EXPECT_LT(largestChildRssKiB(), kMaxChildRssKiB);
}

// The largest window the format names, 2 GiB, claimed by a solid entry of
// a few hundred bytes: the window's untouched pages cost nothing, and the
// entry extracts. Where the window cannot be had at all the run ends as
// out of memory.
TEST_F(ResourceBombTest, LargestWindow) {
  std::string packed;
  const CheckedEntry made = compressed(textContents(20, 4), packed);
  RawEntry entry;
  entry.fileFlags = 0x04;
  entry.crc = made.crc;
  entry.unpackedSize = made.unpackedSize;
  entry.compression = compressionInfo(14, true);
  entry.name = "small.txt";
  makeRawSfx(archive50(fileHeader(entry, packed)));
  const ProgramResult result = runBomb();
  if (result.exitCode == 8) {
    EXPECT_NE(result.output.find("没有足够的内存"), std::string::npos) << result.output;
  } else {
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(scratch.path("out/small.txt")), textContents(20, 4));
  }
  EXPECT_LT(largestChildRssKiB(), kMaxChildRssKiB);
}

// 32 MiB of zeros packed into a few kilobytes, stated as 4 KiB: decoding
// stops at the stated size instead of expanding the whole stream, so the
// run takes a fraction of the full expansion's time.
TEST_F(ResourceBombTest, StreamExpandingPastItsStatedSize) {
  const std::string zeros(32u << 20, '\0');
  std::string packed;
  const CheckedEntry made = compressed(zeros, packed);
  ASSERT_LT(packed.size(), 64u << 10);
  RawEntry entry;
  entry.fileFlags = 0x04;
  entry.crc = made.crc;
  entry.compression = made.compression;
  entry.name = "zeros.bin";

  entry.unpackedSize = made.unpackedSize;
  makeRawSfx(archive50(fileHeader(entry, packed)));
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runBomb().exitCode, 0);
  const auto whole = std::chrono::steady_clock::now() - start;

  entry.unpackedSize = 4096;
  makeRawSfx(archive50(fileHeader(entry, packed)));
  start = std::chrono::steady_clock::now();
  const ProgramResult result = runBomb();
  const auto stated = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.exitCode, 3) << result.output;
  EXPECT_FALSE(fs::exists(scratch.path("out/zeros.bin")));
  // Both runs pay the start-up; the stated one decodes 1/8192 of the bytes.
  EXPECT_LT(stated, whole) << "the stated size did not stop the expansion";
  EXPECT_LT(largestChildRssKiB(), kMaxChildRssKiB);
}

// A name of 1500 nested folders, longer than the 2048-character path
// buffer: the name is cut to the buffer, as every name is, so the file
// lands at the cut path, inside the destination; nothing is created
// outside it and the run ends normally.
TEST_F(ResourceBombTest, DeeplyNestedPath) {
  RawEntry entry;
  entry.fileFlags = 0x04;
  entry.crc = ~crc32Update(0xFFFFFFFF, "deep", 4);
  entry.unpackedSize = 4;
  for (int i = 0; i < 1500; i++) entry.name += "d/";
  entry.name += "leaf.txt";
  makeRawSfx(archive50(fileHeader(entry, "deep")));
  const ProgramResult result = runBomb();
  EXPECT_EQ(result.exitCode, 0) << result.output.substr(0, 200);
  size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(scratch.path("out"))) {
    if (!item.is_regular_file()) continue;
    files++;
    EXPECT_EQ(readFile(item.path()), "deep");
  }
  EXPECT_EQ(files, 1u);
  for (const auto& item : fs::directory_iterator(scratch.path())) {
    const std::string name = utf8Of(item.path().filename());
    EXPECT_TRUE(name == "out" || name == "bomb.exe" || name == module) << name;
  }
  EXPECT_LT(largestChildRssKiB(), kMaxChildRssKiB);
}

// A thousand files to a folder.
std::string entryName(int i) {
  std::string name = "f";
  name.append(std::to_string(i / 1000)).append("/").append(std::to_string(i));
  return name;
}

// 10^5 empty files: every one arrives, memory stays flat, and the time
// grows with the count (measured against 10^4 entries in the same run;
// linear growth is a ratio near 10, quadratic near 100).
TEST_F(ResourceBombTest, HundredThousandEntries) {
  auto runWith = [&](int count) {
    std::string headers;
    RawEntry entry;
    entry.fileFlags = 0x04;
    entry.crc = 0;
    for (int i = 0; i < count; i++) {
      entry.name = entryName(i);
      headers += fileHeader(entry, "");
    }
    makeRawSfx(archive50(headers));
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult result = runBomb();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.exitCode, 0) << result.output.substr(0, 2000);
    EXPECT_TRUE(fs::exists(scratch.path("out/" + entryName(count - 1))));
    return took;
  };
  const auto tenThousand = runWith(10000);
  const auto hundredThousand = runWith(100000);
  EXPECT_LT(hundredThousand, tenThousand * 30);
  EXPECT_LT(largestChildRssKiB(), kMaxChildRssKiB);
}

}  // namespace

}  // namespace vek
