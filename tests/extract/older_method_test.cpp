// Entries of the older block format compressed with its own method, run
// through a real extraction: window sizes from the dictionary bits, solid
// streams over several entries, checksums.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../archive/raw_archive.h"
#include "../decode/script29.h"
#include "crypt/crc32.h"
#include "extraction_fixture.h"
#include "format/header_format15.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextChecksum = 123;

std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

uint32_t crcOf(const std::vector<uint8_t>& bytes) { return ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size()); }

// The dictionary bits of an entry block for 64 KiB << n.
uint16_t dictionaryFlags(uint32_t n) { return static_cast<uint16_t>(n << kEntryDictionaryShift); }

class OlderMethod : public ExtractionTest {
 protected:
  // A file block with `packed` as its data, decoding to `data`.
  static std::string entry(const std::string& name, const std::vector<uint8_t>& packed,
                           const std::vector<uint8_t>& data, uint16_t flags) {
    RawBlockEntry raw;
    raw.name = name;
    raw.packedSize = static_cast<uint32_t>(packed.size());
    raw.unpackedSize = static_cast<uint32_t>(data.size());
    raw.crc = crcOf(data);
    raw.method = '3';
    raw.unpackVersion = 29;
    return block15(BlockFile, static_cast<uint16_t>(flags | BlockLongData), entryBlockBody(raw, flags)) +
           asText(packed);
  }
};

// A solid stream over three entries: the first states a 4 MiB dictionary
// but gets a window for its few bytes, the second grows it keeping what
// the first left and reaches back into it with the first's tables, the
// third starts with tables of its own as the second announced.
TEST_F(OlderMethod, SolidStreamOverEntries) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(0x30000, 1));
  s.match(200, 0x2FF00);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  const std::vector<uint8_t> first = s.want;
  const std::vector<uint8_t> firstPacked = s.stream.takeEntry();

  size_t before = s.want.size();
  s.match(250, 0x30000);  // far into the first entry
  s.literals(noiseBytes(0x12000, 2));
  s.fillTo(before + 0x50000, 0x41000);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEndsNewTables);
  const std::vector<uint8_t> second = s.since(before);
  const std::vector<uint8_t> secondPacked = s.stream.takeEntry();

  before = s.want.size();
  s.stream.tables(Tables29(), true);
  s.repMatch(0, 100);
  s.literals({'e', 'n', 'd'});
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  const std::vector<uint8_t> third = s.since(before);
  const std::vector<uint8_t> thirdPacked = s.stream.takeEntry();

  const uint16_t dictionary = dictionaryFlags(6);
  scratch.write("t.vek", archive15(entry("one.bin", firstPacked, first, dictionary) +
                                       entry("two.bin", secondPacked, second, dictionary | EntrySolid) +
                                       entry("three.bin", thirdPacked, third, dictionary | EntrySolid),
                                   MainBlockSolid));
  extract("t.vek");
  EXPECT_EQ(errorState.code, ExitSuccess);
  EXPECT_TRUE(readFile(out("one.bin")) == asText(first)) << "one.bin";
  EXPECT_TRUE(readFile(out("two.bin")) == asText(second)) << "two.bin";
  EXPECT_TRUE(readFile(out("three.bin")) == asText(third)) << "three.bin";
}

// Entries of a non-solid archive each start afresh; one whose data is
// damaged is reported and removed, the next still arrives.
TEST_F(OlderMethod, DamagedEntryIsReportedAndTheNextArrives) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(5000, 3));
  s.fillTo(8000, 4000);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  const std::vector<uint8_t> data = s.want;
  const std::vector<uint8_t> packed = s.stream.takeEntry();
  std::vector<uint8_t> damaged = packed;
  damaged[damaged.size() / 2] ^= 0x20;

  scratch.write("t.vek", archive15(entry("bad.bin", damaged, data, dictionaryFlags(2)) +
                                   entry("good.bin", packed, data, dictionaryFlags(0))));
  extract("t.vek");
  EXPECT_TRUE(shown(kTextChecksum));
  EXPECT_EQ(errorState.code, ExitDataError);
  EXPECT_FALSE(fs::exists(out("bad.bin")));
  EXPECT_TRUE(readFile(out("good.bin")) == asText(data)) << "good.bin";
}

}  // namespace

}  // namespace vek
