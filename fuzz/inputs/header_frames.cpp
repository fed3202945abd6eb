/*
 * Turns fuzz input into archives whose size fields and checksums are computed from the bytes
 * really copied, so they agree whatever lengths the input claims. Both framers write a signature,
 * then draw records from one cursor until it is empty; each round takes at least one byte, so the
 * loops end.
 */
#include "header_frames.h"

#include <algorithm>

#include "crypt/crc32.h"

namespace vek {

namespace {

// Built byte by byte, like the reader's own test: the signature is never
// held as one string.
void appendSignature(std::vector<uint8_t>& out, uint8_t version) {
  for (uint8_t byte : {uint8_t{'V'}, uint8_t{'e'}, uint8_t{'k'}, uint8_t{'!'}, uint8_t{0x1A},
                       uint8_t{0x07}, version}) {
    out.push_back(byte);
  }
}

// Reading past the end gives zeros or fewer bytes instead of failing, so a truncated last record
// needs no special case.
class InputCursor {
 public:
  InputCursor(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  bool empty() const { return left_ == 0; }
  size_t take16() {
    size_t value = 0;
    for (int i = 0; i < 2 && left_ > 0; i++) value |= static_cast<size_t>(next()) << (8 * i);
    return value;
  }
  uint8_t take8() { return left_ > 0 ? next() : 0; }
  // Appends up to `count` bytes and returns how many there were.
  size_t copy(size_t count, std::vector<uint8_t>& out) {
    count = std::min(count, left_);
    out.insert(out.end(), data_, data_ + count);
    data_ += count;
    left_ -= count;
    return count;
  }

 private:
  uint8_t next() {
    left_--;
    return *data_++;
  }
  const uint8_t* data_;
  size_t left_;
};

// Seven bits per byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02.
void appendVarint(std::vector<uint8_t>& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t crcOf(const std::vector<uint8_t>& bytes, size_t from) {
  return ~crc32Update(0xFFFFFFFFu, bytes.data() + from, bytes.size() - from);
}

}  // namespace

std::vector<uint8_t> frameHeaders50(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  appendSignature(out, 1);
  out.push_back(0);
  InputCursor input(data, size);
  while (!input.empty()) {
    const size_t bodyLength = input.take16();
    const size_t dataLength = input.take16();
    std::vector<uint8_t> header;
    std::vector<uint8_t> body;
    input.copy(bodyLength, body);
    // A zero body length, or no bytes left for the body, ends the archive; any remaining input is
    // dropped.
    if (body.empty()) break;
    appendVarint(header, body.size());
    header.insert(header.end(), body.begin(), body.end());
    // The checksum covers the size field and the body but not the data area.
    appendLittleEndian(out, ~crc32Update(0xFFFFFFFFu, header.data(), header.size()), 4);
    out.insert(out.end(), header.begin(), header.end());
    input.copy(dataLength, out);
  }
  return out;
}

std::vector<uint8_t> frameBlocks15(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  appendSignature(out, 0);
  InputCursor input(data, size);
  while (!input.empty()) {
    const size_t start = out.size();
    // Two bytes held for the checksum, filled in once the block is complete.
    out.push_back(0);
    out.push_back(0);
    out.push_back(input.take8());
    out.push_back(input.take8());
    out.push_back(input.take8());
    const size_t restLength = input.take16();
    const size_t dataLength = input.take16();
    out.push_back(0);
    out.push_back(0);
    // The 16-bit block size counts the 7 fixed bytes too, so the rest stops at 65528. With a rest
    // of 3 the size is 10, stored as 0x0A 0x00.
    const size_t rest = input.copy(std::min<size_t>(restLength, 0xFFFF - 7), out);
    const size_t blockSize = 7 + rest;
    out[start + 5] = static_cast<uint8_t>(blockSize);
    out[start + 6] = static_cast<uint8_t>(blockSize >> 8);
    // Runs after the size is patched in and before the data is appended, since crcOf reads to the
    // end of `out`. Only the low 16 bits are kept.
    const uint32_t crc = crcOf(out, start + 2);
    out[start] = static_cast<uint8_t>(crc);
    out[start + 1] = static_cast<uint8_t>(crc >> 8);
    input.copy(dataLength, out);
  }
  return out;
}

}  // namespace vek
