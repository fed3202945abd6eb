/*
 * Exercises the path from an archive file through the packed stream, the entry unpacker and an
 * output sink. The fixture writes the bytes to a file, describes them in the reader's entry record
 * and starts the stream on it; the tests then read the stream directly or let an unpacker pull
 * from it. Stream, unpacker and tests share that one record, so several tests change it between
 * steps, and the order of those changes matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypt/block_decryptor.h"
#include "archive/entry_unpacker.h"
#include "archive/output_sinks.h"
#include "archive/packed_stream.h"
#include "archive_fixture.h"
#include "crypt/crc32.h"

namespace vek {

namespace {

// XOR with a constant undoes itself and carries nothing from block to block, so a test can make
// the encrypted bytes with the same operation. The length check catches a stream that passes on a
// partial 16-byte block.
class XorDecryptor : public BlockDecryptor {
 public:
  void decryptBlocks(uint8_t* data, size_t length) override {
    EXPECT_EQ(length % 16, 0u);
    for (size_t i = 0; i < length; i++) data[i] ^= 0x5A;
  }
};

class PackedStreamTest : public ArchiveTest {
 protected:
  // The archive file holds `packed`; the stream reads all of it as the data
  // of a stored entry of `unpackedSize` bytes with the CRC32 of `crcOf`.
  PackedStream& over(const std::string& packed, int64_t unpackedSize = 0, const std::string& crcOf = "") {
    reader.file().open(put("packed.bin", packed).c_str());
    EntryRecord& entry = reader.fileRecord;
    entry.packedSize = static_cast<int64_t>(packed.size());
    entry.unpackedSize = unpackedSize;
    entry.hashType = HashCrc32;
    const uint32_t crc = ~crc32Update(0xFFFFFFFFu, crcOf.data(), crcOf.size());
    // Low byte first: a CRC of 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; i++) entry.hashValue[i] = static_cast<uint8_t>(crc >> (8 * i));
    stream.startEntry(reader, entry, 1);
    return stream;
  }
  ArchiveReader reader;
  // Refers into `reader`, so it has to be declared after it.
  PackedStream& stream = reader.stream;
};

// A piece that does not fit is dropped whole, not cut: 101 bytes for 100 leave the memory
// untouched and use up no room, so the next 100 still fit exactly.
TEST(OutputSinkTest, MemoryTakesOnlyPiecesThatFit) {
  std::vector<uint8_t> memory(100, 0xEE);
  MemorySink sink(memory.data(), memory.size());
  const std::vector<uint8_t> big(101, 0x11);
  sink.writeUnpacked(big.data(), big.size());
  EXPECT_EQ(memory, std::vector<uint8_t>(100, 0xEE));
  const std::vector<uint8_t> small(100, 0x22);
  sink.writeUnpacked(small.data(), small.size());
  EXPECT_EQ(memory, small);
  EXPECT_EQ(sink.left(), 0u);
}

TEST_F(PackedStreamTest, StoredCopyWritesExactlyTheUnpackedSize) {
  // Longer than one copy block, and longer than the stated size.
  const std::string packed = patternBytes(EntryUnpacker::kCopyBlock + 1000, 7);
  std::vector<uint8_t> memory(EntryUnpacker::kCopyBlock + 10);
  const std::string kept = packed.substr(0, memory.size());
  over(packed, static_cast<int64_t>(memory.size()), kept);
  MemorySink sink(memory.data(), memory.size());
  EntryUnpacker unpacker(stream);
  unpacker.start(sink, HashCrc32, 1);
  EXPECT_TRUE(unpacker.unpack(reader.fileRecord, nullptr));
  EXPECT_EQ(std::string(memory.begin(), memory.end()), kept);
  EXPECT_EQ(stream.unpackedWritten(), static_cast<int64_t>(memory.size()));
  // The 990 bytes past the stated size are not written, but they are still read from the stream.
  EXPECT_EQ(stream.packedLeft(), 0);
}

// The checksum holds only if the CRC matches, hashing was on and the entry does not continue in
// another volume; each failing row breaks one of these.
TEST_F(PackedStreamTest, ChecksumHoldsOnlyForTheStatedBytes) {
  struct Case {
    const char* name;
    std::string crcOf;
    bool hashData;
    bool splitAfter;
    bool held;
  };
  const Case cases[] = {
      {"match", "stored", true, false, true},
      {"other bytes", "stoned", true, false, false},
      {"not hashed", "stored", false, false, false},
      {"data goes on in a next volume", "stored", true, true, false},
  };
  for (const Case& c : cases) {
    reader.file().close();
    over("stored", 6, c.crcOf);
    reader.fileRecord.splitAfter = 0;
    DiscardSink sink;
    EntryUnpacker unpacker(stream);
    unpacker.start(sink, HashCrc32, 1, c.hashData);
    unpacker.unpack(reader.fileRecord, nullptr);
    // Set only after unpacking: with the flag on earlier, the stream would look for another volume
    // once its six bytes were used up.
    reader.fileRecord.splitAfter = c.splitAfter;
    EXPECT_EQ(unpacker.checksumHeld(reader.fileRecord), c.held) << c.name;
  }
}

TEST_F(PackedStreamTest, ReadsStopAtThePackedSizeAndReportProgress) {
  over("0123456789abcdef-trailing bytes of the next header");
  // The file holds more than 16 bytes, so only the entry's packed size can end the reads. The
  // stream is started again to take up the smaller size.
  reader.fileRecord.packedSize = 16;
  stream.startEntry(reader, reader.fileRecord, 1);
  reader.headerPos = 100;
  stream.startArchive(1000);
  uint8_t out[64];
  EXPECT_EQ(stream.readPacked(out, 10), 10);
  EXPECT_EQ(stream.readPacked(out, 64), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "abcdef");
  EXPECT_EQ(stream.readPacked(out, 64), 0);
  // Header position 100 plus the 16 bytes read.
  EXPECT_EQ(ui.lastPosition, 116u);
  EXPECT_EQ(ui.lastTotal, 1000u);
  stream.addToAllVolumes(5000);
  stream.addToDoneVolumes(2000);
  // Nothing is left to read, yet the progress seen afterwards counts the volumes: 2000 done + 116
  // = 2116, and the total is 5000 in place of the archive's own 1000.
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
  // Of 40 bytes only two whole blocks can be decrypted; the last 8 are held back.
  EXPECT_EQ(stream.readPacked(out, 40), 32);
  for (int i = 0; i < 32; i++) EXPECT_EQ(out[i], i);
  EXPECT_EQ(stream.readPacked(out, 15), 0);  // less than a block is asked
}

TEST_F(PackedStreamTest, ANewEntryStartsWithoutTheLastOnesDecryptor) {
  XorDecryptor decryptor;
  over("0123456789abcdef").setDecryptor(&decryptor);
  // Starting an entry drops the decryptor, so `setDecryptor` has to follow `startEntry`, as it
  // does in the chained call above.
  stream.startEntry(reader, reader.fileRecord, 1);
  EXPECT_FALSE(stream.decrypting());
}

// A failed read gives -1, which keeps it apart from the 0 at the end of the data.
TEST_F(PackedStreamTest, ClosedArchiveFailsTheRead) {
  over("abcd");
  reader.file().close();
  uint8_t out[4];
  EXPECT_EQ(stream.readPacked(out, 4), -1);
}

TEST_F(PackedStreamTest, DataGoingOnInAnotherVolumeEndsInAFailedRead) {
  reader.fileRecord.splitAfter = 1;
  over("abcd");
  uint8_t out[8];
  // The first read returns the 4 bytes at hand; only the next one, finding none, needs the other
  // volume and fails.
  EXPECT_EQ(stream.readPacked(out, 8), 4);
  EXPECT_EQ(stream.readPacked(out, 8), -1);
  EXPECT_TRUE(stream.volumeSwitchFailed());
}

TEST_F(PackedStreamTest, DiscardedOutputIsStillHashedAndCancelIsHonoured) {
  over("abc", 3, "abc");
  DiscardSink sink;
  EntryUnpacker unpacker(stream);
  unpacker.start(sink, HashCrc32, 1);
  // The read is the first check, the write of its bytes the second.
  ui.cancelOnPump = ui.pumps + 2;
  EXPECT_THROW(unpacker.unpack(reader.fileRecord, nullptr), VEK_EXIT);
  // The bytes were hashed before the cancel check of the write threw, so the checksum is already
  // complete.
  EXPECT_TRUE(unpacker.checksumHeld(reader.fileRecord));
}

}  // namespace

}  // namespace vek
