/*
 * Checks the bytes encodeBlockHeader produces: a flags byte, a check byte, then the block size in
 * one to three bytes, lowest byte first. The sizes include both sides of each change in length.
 */
#include "compress/block_header.h"

#include <gmock/gmock.h>

namespace vek::pack {

namespace {

using ::testing::ElementsAreArray;

// Traced for the last case: 7 bits give 6, three size bytes give 2 << 3 = 0x10 and tables add
// 0x80, together 0x96.
TEST(BlockHeader, SizeFieldIsAsShortAsTheSizeAllowsAndTheCheckByteCoversIt) {
  const struct {
    BlockHeaderFields fields;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // flags: bits 0-2 last-byte bits - 1, bits 3-4 size bytes - 1, bit 6
      // last block, bit 7 tables. check: 0x5A ^ flags ^ size bytes.
      {{1, 1, false, false}, {0x00, 0x5A ^ 0x00 ^ 0x01, 0x01}},
      {{0xFF, 8, true, true}, {0xC7, 0x5A ^ 0xC7 ^ 0xFF, 0xFF}},
      {{0x100, 3, false, true}, {0x8A, 0x5A ^ 0x8A ^ 0x00 ^ 0x01, 0x00, 0x01}},
      {{0xFFFF, 5, true, false}, {0x4C, 0x5A ^ 0x4C ^ 0xFF ^ 0xFF, 0xFF, 0xFF}},
      {{0x10000, 8, false, false}, {0x17, 0x5A ^ 0x17 ^ 0x00 ^ 0x00 ^ 0x01, 0x00, 0x00, 0x01}},
      {{0xFFFFFF, 2, true, true}, {0xD1, 0x5A ^ 0xD1 ^ 0xFF ^ 0xFF ^ 0xFF, 0xFF, 0xFF, 0xFF}},
      {{0x123456, 7, false, true}, {0x96, 0x5A ^ 0x96 ^ 0x56 ^ 0x34 ^ 0x12, 0x56, 0x34, 0x12}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.fields.blockSize);
    EXPECT_THAT(encodeBlockHeader(test.fields), ElementsAreArray(test.bytes));
  }
}

}  // namespace

}  // namespace vek::pack
