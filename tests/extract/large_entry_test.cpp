// An older-format entry of more than 4 GiB, tested (not extracted) by the
// engine: the 64-bit sizes, and the CRC32 over the whole of it. The data
// area is a hole in a sparse file, so the run reads zeros without the disk
// holding them.
#include <gtest/gtest.h>

#include <vector>

#include "../archive/raw_archive.h"
#include "allocated_size.h"
#include "crypt/crc32.h"
#include "extraction_fixture.h"
#include "io/disk_file.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kLargeSize = (uint64_t{4} << 30) + 5;
constexpr uint32_t kTextChecksum = 123;
// A file that keeps this much of a hole unallocated is sparse.
constexpr uint64_t kProbeHole = 64u << 20;

// Writes `head`, leaves a hole of `hole` bytes and writes `tail` after it:
// the seek past the end is what leaves the hole.
void writeAroundHole(const fs::path& file, const std::string& head, uint64_t hole, const std::string& tail) {
  DiskFile out;
  ASSERT_TRUE(out.create(widePath(file).c_str(), kCreateWriteOnly)) << file;
  ASSERT_TRUE(out.write(head.data(), head.size()));
  out.seek(static_cast<int64_t>(head.size() + hole), SeekBegin);
  ASSERT_TRUE(out.write(tail.data(), tail.size()));
  ASSERT_TRUE(out.close());
}

uint32_t crcOfZeros(uint64_t count) {
  const std::vector<char> zeros(1u << 20, 0);
  uint32_t crc = 0xFFFFFFFF;
  for (uint64_t left = count; left > 0;) {
    const size_t piece = left < zeros.size() ? static_cast<size_t>(left) : zeros.size();
    crc = crc32Update(crc, zeros.data(), piece);
    left -= piece;
  }
  return ~crc;
}

// A file block stating kLargeSize bytes, stored, with this CRC32; the end
// block follows the data area.
void writeLargeArchive(const fs::path& file, uint32_t crc) {
  constexpr uint16_t kLargeSizes = 0x0100;
  RawBlockEntry entry;
  entry.packedSize = entry.unpackedSize = static_cast<uint32_t>(kLargeSize);
  entry.packedHigh = entry.unpackedHigh = static_cast<uint32_t>(kLargeSize >> 32);
  entry.crc = crc;
  entry.name = "large.bin";
  const std::string head =
      signature15() + block15(0x73, 0, std::string(6, '\0')) + block15(0x74, kLargeSizes, entryBlockBody(entry, kLargeSizes));
  writeAroundHole(file, head, kLargeSize, block15(0x7B, 0, ""));
}

class LargeEntry : public ExtractionTest {
 protected:
  void SetUp() override {
    ExtractionTest::SetUp();
    const fs::path probe = scratch.path("probe");
    writeAroundHole(probe, "head", kProbeHole, "tail");
    const uint64_t allocated = allocatedSize(probe);
    fs::remove(probe);
    if (allocated == 0 || allocated >= kProbeHole / 2) {
      GTEST_SKIP() << "the scratch folder's file system makes no sparse files (" << allocated << " bytes allocated)";
    }
    options.commandLetter = u'T';
    options.testMode = 1;
  }
};

TEST_F(LargeEntry, TestingChecksTheCrcOverMoreThanFourGiB) {
  const uint32_t crc = crcOfZeros(kLargeSize);
  struct Case {
    const char* label;
    uint32_t stated;
    VEK_EXIT exit;
    bool checksumShown;
  } cases[] = {
      {"the CRC32 of the zeros", crc, ExitSuccess, false},
      {"another CRC32", crc ^ 1, ExitDataError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeLargeArchive(scratch.path("large.vek"), c.stated);
    ASSERT_LT(allocatedSize(scratch.path("large.vek")), uint64_t{1} << 20);
    errorState.code = ExitSuccess;
    ui.lines.clear();
    extract("large.vek");
    EXPECT_EQ(errorState.code, c.exit);
    EXPECT_EQ(shown(kTextChecksum), c.checksumShown);
    // Testing writes nothing.
    EXPECT_FALSE(fs::exists(out("large.bin")));
  }
}

}  // namespace

}  // namespace vek
