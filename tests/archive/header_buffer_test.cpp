#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "crypt/block_decryptor.h"
#include "archive/header_buffer.h"
#include "archive_fixture.h"
#include "crypt/crc32.h"
#include "io/disk_file.h"

namespace vek {

namespace {

// Flips every byte, and counts what it was given.
class FlipDecryptor : public BlockDecryptor {
 public:
  // Flipping undoes itself, so a byte left undecrypted, or decrypted twice, shows up as a wrong
  // value.
  void decryptBlocks(uint8_t* data, size_t length) override {
    for (size_t i = 0; i < length; i++) data[i] = static_cast<uint8_t>(~data[i]);
    decrypted += length;
  }
  size_t decrypted = 0;
};

class HeaderBufferTest : public ArchiveTest {
 protected:
  // A buffer holding exactly `bytes`.
  HeaderBuffer& holding(const std::string& bytes) {
    // A new file each time: an open file cannot be rewritten everywhere.
    file.close();
    file.open(put("header" + std::to_string(++files) + ".bin", bytes).c_str());
    // The buffer must point at the newly opened file before it is filled. All callers share this
    // one buffer, so a reference from an earlier call sees the new bytes.
    buffer.reset(&file);
    buffer.fill(bytes.size());
    return buffer;
  }
  // Declared before the buffer, which holds its address, so it is destroyed after it.
  DiskFile file;
  HeaderBuffer buffer;
  int files = 0;
};

TEST_F(HeaderBufferTest, FixedWidthGettersStopAtTheEndWithoutMoving) {
  struct Case {
    std::string bytes;
    uint32_t skip;  // bytes taken by get1 first
    int width;
    uint64_t expected;
    uint32_t posAfter;
  };
  // Values are stored least significant byte first. A getter with too few bytes left returns 0 and
  // leaves the position alone: after one get1 on four bytes, get4 finds three and stays at 1.
  // Strings with zero bytes need an explicit length, or they would end at the first zero.
  const Case cases[] = {
      {"\x01\x02\x03\x04", 0, 4, 0x04030201, 4},
      {std::string("\x00\x01\x02\x03", 4), 1, 4, 0, 1},  // exactly 3 left
      {"\x11\x22", 0, 2, 0x2211, 2},
      {"\x11\x22", 1, 2, 0, 1},
      {"\x7F", 1, 1, 0, 1},
      {std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8), 0, 8, 0x0000000200000001ULL, 8},
  };
  for (const Case& c : cases) {
    HeaderBuffer& b = holding(c.bytes);
    for (uint32_t i = 0; i < c.skip; i++) b.get1();
    uint64_t got = 0;
    switch (c.width) {
      case 1: got = b.get1(); break;
      case 2: got = b.get2(); break;
      case 4: got = b.get4(); break;
      case 8: got = b.get8(); break;
    }
    EXPECT_EQ(got, c.expected) << "width " << c.width << " skip " << c.skip;
    EXPECT_EQ(b.readPos(), c.posAfter) << "width " << c.width << " skip " << c.skip;
  }
}

TEST_F(HeaderBufferTest, VarintsAndTheirLengths) {
  struct Case {
    std::string bytes;
    uint64_t value;
    uint32_t posAfter;
    uint32_t length;
  };
  // Each byte carries seven bits, lowest group first, and a set top bit means more follow: 80 01
  // is 0 + (1 << 7) = 128. A varint may be padded past ten bytes; the extra groups are consumed
  // without changing the value.
  const Case cases[] = {
      {std::string("\x00", 1), 0, 1, 1},
      {"\x7F", 127, 1, 1},
      {"\x80\x01", 128, 2, 2},
      {"\xFF\xFF\x7F", 0x1FFFFF, 3, 3},
      {"\x80\x80", 0, 2, 0},  // cut: yields 0, consumes both
      // Ten bytes: the last group lands beyond bit 63 and adds nothing.
      {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", UINT64_MAX, 10, 10},
      {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 0, 11, 11},
  };
  for (const Case& c : cases) {
    HeaderBuffer& b = holding(c.bytes);
    // Measuring comes first and must not move the position, since getVarint then reads the same
    // bytes. A cut varint has length 0 although reading it uses up what is there.
    EXPECT_EQ(b.varintLength(0), c.length);
    EXPECT_EQ(b.getVarint(), c.value);
    EXPECT_EQ(b.readPos(), c.posAfter);
    EXPECT_EQ(b.getVarint(), 0u);  // nothing left
  }
}

TEST_F(HeaderBufferTest, GetBytesCopiesWhatIsHeldAndZeroFillsTheRest) {
  HeaderBuffer& b = holding("abc");
  b.get1();
  char out[5];
  // The filler makes sure that the zeros at the end are written by getBytes and were not there
  // before.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(b.getBytes(out, sizeof out), 2u);
  EXPECT_EQ(std::string(out, 5), std::string("bc\0\0\0", 5));
  EXPECT_EQ(b.readPos(), 3u);
  // An empty record reads into an empty array, whose data may be null.
  EXPECT_EQ(b.getBytes(nullptr, 0), 0u);
}

TEST_F(HeaderBufferTest, ChecksumsCoverTheirRanges) {
  const std::string bytes = "0123456789";
  HeaderBuffer& b = holding(bytes);
  // crc32 starts after its own 4-byte field and crc16 after its 2-byte one; crc16 keeps the low
  // half of the same CRC.
  EXPECT_EQ(b.crc32(), ~crc32Update(0xFFFFFFFFu, bytes.data() + 4, 6));
  EXPECT_EQ(b.crc16(false), static_cast<uint16_t>(~crc32Update(0xFFFFFFFFu, bytes.data() + 2, 8)));
  b.setReadPos(5);
  // With true the range ends at the read position: 5 leaves bytes 2, 3 and 4.
  EXPECT_EQ(b.crc16(true), static_cast<uint16_t>(~crc32Update(0xFFFFFFFFu, bytes.data() + 2, 3)));
  // With nothing behind the checksum field the answers are fixed: 0xFFFFFFFF for crc32 and 0 for
  // crc16.
  EXPECT_EQ(holding("0123").crc32(), 0xFFFFFFFFu);
  EXPECT_EQ(holding("01").crc16(false), 0u);
}

TEST_F(HeaderBufferTest, DecryptingFillReadsWholeBlocksAndKeepsTheSpare) {
  std::string plain;
  for (int i = 0; i < 48; i++) plain.push_back(static_cast<char>(i));
  std::string stored = plain;
  for (char& c : stored) c = static_cast<char>(~c);
  file.open(put("blocks.bin", stored).c_str());
  FlipDecryptor decryptor;
  buffer.reset(&file);
  buffer.setDecryptor(&decryptor);

  // Asking for 7 bytes reads and decrypts a block of 16 and returns 16, but only 7 count as held.
  // The 9 spare bytes serve the next call without touching the file; one byte more needs a second
  // block.
  EXPECT_EQ(buffer.fill(7), 16u);
  EXPECT_EQ(buffer.held(), 7u);
  EXPECT_EQ(file.tell(), 16);
  EXPECT_EQ(buffer.fill(9), 9u);  // from the spare bytes
  EXPECT_EQ(buffer.held(), 16u);
  EXPECT_EQ(file.tell(), 16);
  EXPECT_EQ(buffer.fill(1), 16u);
  EXPECT_EQ(buffer.held(), 17u);
  EXPECT_EQ(file.tell(), 32);
  // Two blocks for three fills: the spare bytes were not decrypted again.
  EXPECT_EQ(decryptor.decrypted, 32u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), 17), plain.substr(0, 17));
}

TEST_F(HeaderBufferTest, ShortDecryptedReadLeavesZerosNotStaleBytes) {
  // The file ends inside the first block. The result counts the 5 bytes really read, not the 7
  // asked for.
  file.open(put("short.bin", std::string(5, '\xFF')).c_str());
  FlipDecryptor decryptor;
  buffer.reset(&file);
  buffer.setDecryptor(&decryptor);
  EXPECT_EQ(buffer.fill(7), 5u);
  // Five flipped 0xFF bytes, then the zeros of the short read, flipped.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), 7),
            std::string("\0\0\0\0\0\xFF\xFF", 7));
}

}  // namespace

}  // namespace vek
