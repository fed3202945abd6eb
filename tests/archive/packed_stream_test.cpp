#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/block_decryptor.h"
#include "archive/packed_stream.h"
#include "archive_fixture.h"
#include "crypt/crc32.h"

namespace {

class XorDecryptor : public BlockDecryptor {
 public:
  void decryptBlocks(uint8_t* data, size_t length) override {
    EXPECT_EQ(length % 16, 0u);
    for (size_t i = 0; i < length; i++) data[i] ^= 0x5A;
  }
};

class PackedStreamTest : public ArchiveTest {
 protected:
  // The archive file holds `packed`; the stream reads all of it.
  PackedStream& over(const std::string& packed) {
    reader.file().open(put("packed.bin", packed).c_str());
    stream.attach(&reader, nullptr);
    stream.packedLeft = static_cast<int64_t>(packed.size());
    stream.dataHash.init(HashCrc32, 1);
    return stream;
  }
  ArchiveReader reader;
  PackedStream& stream = reader.stream;
};

TEST_F(PackedStreamTest, MemoryOutputTakesOnlyWritesThatFit) {
  std::vector<uint8_t> memory(100, 0xEE);
  stream.setMemoryOutput(memory.data(), memory.size());
  const std::vector<uint8_t> big(101, 0x11);
  stream.writeUnpacked(big.data(), big.size());
  EXPECT_EQ(memory, std::vector<uint8_t>(100, 0xEE));
  EXPECT_EQ(stream.unpackedWritten, 101);
  const std::vector<uint8_t> small(100, 0x22);
  stream.writeUnpacked(small.data(), small.size());
  EXPECT_EQ(memory, small);
  EXPECT_EQ(stream.memoryLeft, 0u);
}

TEST_F(PackedStreamTest, StoredCopyWritesExactlyTheUnpackedSize) {
  // Longer than one copy block, and longer than the stated size.
  std::string packed = patternBytes(PackedStream::kCopyBlock + 1000, 7);
  std::vector<uint8_t> memory(PackedStream::kCopyBlock + 10);
  over(packed).setMemoryOutput(memory.data(), memory.size());
  stream.copyStored(static_cast<int64_t>(memory.size()));
  EXPECT_EQ(std::string(memory.begin(), memory.end()), packed.substr(0, memory.size()));
  EXPECT_EQ(stream.unpackedWritten, static_cast<int64_t>(memory.size()));
  EXPECT_EQ(stream.dataHash.result().crc32,
            ~crc32Update(0xFFFFFFFFu, packed.data(), memory.size()));
  EXPECT_EQ(stream.packedLeft, 0);
}

TEST_F(PackedStreamTest, ReadsStopAtThePackedSizeAndReportProgress) {
  over("0123456789abcdef-trailing bytes of the next header");
  stream.packedLeft = 16;
  reader.headerPos = 100;
  stream.volumeSize = 1000;
  uint8_t out[64];
  EXPECT_EQ(stream.readPacked(out, 10), 10);
  EXPECT_EQ(stream.readPacked(out, 64), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "abcdef");
  EXPECT_EQ(stream.readPacked(out, 64), 0);
  EXPECT_EQ(ui.lastPosition, 116u);
  EXPECT_EQ(ui.lastTotal, 1000u);
  stream.allVolumesBytes = 5000;
  stream.doneVolumesBytes = 2000;
  stream.readPacked(out, 64);
  EXPECT_EQ(ui.lastPosition, 2116u);
  EXPECT_EQ(ui.lastTotal, 5000u);
}

TEST_F(PackedStreamTest, DecryptingReadsDeliverWholeBlocksOnly) {
  std::string packed(40, '\0');
  for (size_t i = 0; i < packed.size(); i++) packed[i] = static_cast<char>(i ^ 0x5A);
  XorDecryptor decryptor;
  over(packed).setDecryptor(&decryptor);
  uint8_t out[40];
  EXPECT_EQ(stream.readPacked(out, 40), 32);
  for (int i = 0; i < 32; i++) EXPECT_EQ(out[i], i);
  EXPECT_EQ(stream.readPacked(out, 15), 0);  // less than a block is asked
}

TEST_F(PackedStreamTest, ClosedArchiveFailsTheRead) {
  over("abcd");
  reader.file().close();
  uint8_t out[4];
  EXPECT_EQ(stream.readPacked(out, 4), -1);
}

TEST_F(PackedStreamTest, DataGoingOnInAnotherVolumeEndsInAFailedRead) {
  over("abcd");
  stream.continuesInNextVolume = 1;
  uint8_t out[8];
  EXPECT_EQ(stream.readPacked(out, 8), 4);
  EXPECT_EQ(stream.readPacked(out, 8), -1);
  EXPECT_TRUE(stream.volumeSwitchFailed);
}

TEST_F(PackedStreamTest, DiscardedOutputIsStillHashedAndCancelIsHonoured) {
  over("");
  stream.discardOutput = 1;
  const uint8_t data[3] = {1, 2, 3};
  ui.cancelOnPump = 1;
  EXPECT_THROW(stream.writeUnpacked(data, 3), VEK_EXIT);
  EXPECT_EQ(stream.dataHash.result().crc32, ~crc32Update(0xFFFFFFFFu, data, 3));
}

}  // namespace
