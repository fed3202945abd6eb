/*
 * Loads the bytes of one header from a disk file, decrypting them when a decryptor is set, and
 * hands them out as little-endian numbers, varints and raw bytes. A header reader calls reset
 * first, then fill as it learns the size, then the getters, and the checksums run over the same
 * bytes. The size of bytes_ is what was loaded and held_ is what was asked for; with decryption
 * more can be loaded than held. The getters move readPos_ within held_.
 */
#include "archive/header_buffer.h"

#include <cstring>

#include "crypt/block_decryptor.h"
#include "crypt/crc32.h"
#include "format/varint.h"
#include "io/disk_file.h"

namespace vek {

namespace {

constexpr size_t kBlock = 16;

// A failed read counts as nothing read; the header reader sees a short header.
size_t readSome(DiskFile* source, uint8_t* into, size_t n) {
  const int64_t got = source->read(into, n);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace

void HeaderBuffer::reset(DiskFile* source) {
  bytes_.resize(0);
  source_ = source;
  held_ = 0;
  readPos_ = 0;
  decryptor_ = nullptr;
}

size_t HeaderBuffer::fill(size_t n) {
  if (n == 0) return 0;
  return decryptor_ == nullptr ? fillPlain(n) : fillDecrypted(n);
}

size_t HeaderBuffer::fillPlain(size_t n) {
  bytes_.resize(held_ + n);
  const size_t got = readSome(source_, bytes_.data() + held_, n);
  held_ += static_cast<uint32_t>(got);
  bytes_.resize(held_);
  return got;
}

size_t HeaderBuffer::fillDecrypted(size_t n) {
  // Bytes already decrypted but not yet asked for: fill(7) on an empty buffer loads one block of
  // 16 and leaves 9 spare, so a following fill(25) reads just 16 more.
  const size_t spare = bytes_.size() - held_;
  if (n <= spare) {
    held_ += static_cast<uint32_t>(n);
    return n;
  }
  const size_t shortfall = n - spare;
  const size_t toRead = (shortfall + kBlock - 1) / kBlock * kBlock;
  const size_t start = bytes_.size();
  bytes_.grow(toRead);
  uint8_t* blocks = bytes_.data() + start;
  const size_t got = readSome(source_, blocks, toRead);
  // A short read leaves zeros, never stale memory, behind the data; the
  // header checksum then fails.
  std::memset(blocks + got, 0, toRead - got);
  decryptor_->decryptBlocks(blocks, toRead);
  // The logical length ignores the fill bytes of the last block.
  if (got > 0) held_ += static_cast<uint32_t>(n);
  return got;
}

uint8_t HeaderBuffer::get1() {
  if (readPos_ >= held_) return 0;
  return bytes_[readPos_++];
}

uint16_t HeaderBuffer::get2() {
  if (readPos_ + 1 >= held_) return 0;
  const uint8_t* p = bytes_.data() + readPos_;
  readPos_ += 2;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t HeaderBuffer::get4() {
  if (readPos_ + 3 >= held_) return 0;
  const uint8_t* p = bytes_.data() + readPos_;
  readPos_ += 4;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t HeaderBuffer::get8() {
  // Each half is checked on its own: with 6 bytes left the low half is read and the high half is
  // 0.
  const uint64_t low = get4();
  const uint64_t high = get4();
  return low | high << 32;
}

uint64_t HeaderBuffer::getVarint() {
  if (readPos_ >= held_) return 0;
  uint64_t value;
  const size_t length = decodeVarint(bytes_.data() + readPos_, held_ - readPos_, value);
  // A cut value takes the rest of the bytes with it.
  readPos_ = length == 0 ? held_ : readPos_ + static_cast<uint32_t>(length);
  return value;
}

size_t HeaderBuffer::getBytes(void* destination, size_t count) {
  // setReadPos takes any position, so one past held_ must count as nothing left instead of
  // wrapping the subtraction.
  const size_t left = readPos_ < held_ ? held_ - readPos_ : 0;
  const size_t copied = count < left ? count : left;
  if (copied > 0) std::memcpy(destination, bytes_.data() + readPos_, copied);
  // An empty destination may be null, which memset must not be given.
  if (copied < count) std::memset(static_cast<uint8_t*>(destination) + copied, 0, count - copied);
  readPos_ += static_cast<uint32_t>(copied);
  return copied;
}

uint32_t HeaderBuffer::varintLength(uint32_t start) const {
  if (start >= held_) return 0;
  uint64_t value;
  return static_cast<uint32_t>(decodeVarint(bytes_.data() + start, held_ - start, value));
}

uint32_t HeaderBuffer::crc32() const {
  // Bytes 0 to 3 hold the stored checksum itself, which cannot cover its own value.
  if (held_ <= 4) return 0xFFFFFFFFu;
  return ~crc32Update(0xFFFFFFFFu, bytes_.data() + 4, held_ - 4);
}

uint16_t HeaderBuffer::crc16(bool toReadPos) const {
  if (held_ <= 2) return 0;
  const uint32_t end = toReadPos && readPos_ < held_ ? readPos_ : held_;
  // Nothing lies behind the checksum field: this is the CRC of an empty range, 0.
  if (end <= 2) return static_cast<uint16_t>(~0xFFFFFFFFu);
  return static_cast<uint16_t>(~crc32Update(0xFFFFFFFFu, bytes_.data() + 2, end - 2));
}

}  // namespace vek
