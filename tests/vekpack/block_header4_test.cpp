/*
 * Builds entry blocks and reads the raw little-endian bytes back, so offsets, flags and the
 * checksum are checked without the reading code; a header too long for its 16-bit size field must
 * throw.
 */
#include "block_header4.h"

#include <gmock/gmock.h>

#include "crypt/crc32.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

uint64_t little(const std::vector<uint8_t>& bytes, size_t offset, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; i++) value |= uint64_t{bytes[offset + i]} << (8 * i);
  return value;
}

TEST(BlockHeader4, SizesFromFourGibibytesOnCarryTheirHighWords) {
  // The last size has a low word of 3 and a high word of 5, so swapped words would show.
  const struct {
    uint64_t size;
    bool large;
  } cases[] = {{0xFFFFFFFF, false}, {uint64_t{1} << 32, true}, {(uint64_t{5} << 32) + 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    BlockEntry entry;
    entry.packedSize = entry.unpackedSize = c.size;
    entry.name = {'b', 'i', 'g'};
    const std::vector<uint8_t> block = buildEntryBlock(entry);
    // The name starts at 32, or at 40 when two 4-byte high words precede it.
    const size_t fieldsEnd = 7 + 25 + (c.large ? 8 : 0);
    ASSERT_EQ(block.size(), fieldsEnd + 3);
    EXPECT_EQ(little(block, 5, 2), block.size());
    EXPECT_EQ((little(block, 3, 2) & 0x0100) != 0, c.large);
    EXPECT_EQ(little(block, 7, 4), c.size & 0xFFFFFFFF);
    EXPECT_EQ(little(block, 11, 4), c.size & 0xFFFFFFFF);
    if (c.large) {
      EXPECT_EQ(little(block, 32, 4), c.size >> 32);
      EXPECT_EQ(little(block, 36, 4), c.size >> 32);
    }
    // The checksum leaves out its own two bytes and keeps the low 16 bits of the complemented
    // CRC32.
    EXPECT_EQ(little(block, 0, 2), ~crc32Update(0xFFFFFFFF, block.data() + 2, block.size() - 2) & 0xFFFF);
  }
}

TEST(BlockHeader4, AHeaderBeyondTheSizeFieldIsRefused) {
  BlockEntry entry;
  entry.name.assign(0xFFFF - 7 - 25, 'n');
  EXPECT_EQ(buildEntryBlock(entry).size(), 0xFFFFu);
  entry.name.push_back('n');
  EXPECT_THROW(buildEntryBlock(entry), PackError);
}

}  // namespace

}  // namespace vek::pack
