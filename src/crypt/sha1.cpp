/*
 * Computes SHA-1 over input that arrives in pieces of any size. Both update calls run through
 * absorb, which compresses full blocks into state_ and carries less than one block in buffer_ to
 * the next call. result pads behind those held bytes, so it uses up the buffer. compressBlock
 * leaves its expanded words in schedule_, where the next block replaces them, so storeScheduleTail
 * has to run directly after the block it belongs to.
 */
#include "crypt/sha1.h"

#include <cstring>

#include "crypt/big_endian.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr uint32_t kInitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

uint32_t rotateLeft(uint32_t x, int n) {
  // n must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
  return (x << n) | (x >> (32 - n));
}

}  // namespace

Sha1Hasher::Sha1Hasher() {
  init();
}

Sha1Hasher::~Sha1Hasher() {
  wipeMemory(this, sizeof *this);
}

void Sha1Hasher::init() {
  std::memcpy(state_, kInitialState, sizeof state_);
  messageLength_ = 0;
  buffered_ = 0;
}

void Sha1Hasher::update(const void* data, size_t length) {
  absorb(static_cast<const uint8_t*>(data), length, nullptr);
}

void Sha1Hasher::updateInPlace(uint8_t* data, size_t length) {
  absorb(data, length, data);
}

void Sha1Hasher::absorb(const uint8_t* data, size_t length, uint8_t* writeBack) {
  // Returning here also keeps a null pointer away from memcpy.
  if (length == 0) return;
  messageLength_ += length;
  size_t done = 0;
  // With 60 bytes held and 200 given, 4 complete the held block, three blocks follow at offsets 4,
  // 68 and 132, and the last 4 bytes are kept.
  if (buffered_ + length >= kBlockSize) {
    // Even with nothing held, the first block goes through the internal
    // one; only the blocks after it are transformed where they lie.
    done = kBlockSize - buffered_;
    std::memcpy(buffer_ + buffered_, data, done);
    compressBlock(buffer_);
    buffered_ = 0;
    for (; length - done >= kBlockSize; done += kBlockSize) {
      compressBlock(data + done);
      if (writeBack != nullptr) storeScheduleTail(writeBack + done);
    }
  }
  std::memcpy(buffer_ + buffered_, data + done, length - done);
  buffered_ += length - done;
}

void Sha1Hasher::result(uint8_t digest[kDigestSize]) {
  const uint64_t bitLength = messageLength_ * 8;
  // Padding: a one bit, zeros up to 8 bytes short of a block end, then the
  // message length in bits, big-endian.
  buffer_[buffered_++] = 0x80;
  // The length field needs the last 8 bytes. With 55 held bytes the marker makes 56 and all fits
  // in one block; with 56 it makes 57, so this block is zero-filled and a second one carries the
  // length.
  if (buffered_ > kBlockSize - 8) {
    std::memset(buffer_ + buffered_, 0, kBlockSize - buffered_);
    compressBlock(buffer_);
    buffered_ = 0;
  }
  std::memset(buffer_ + buffered_, 0, kBlockSize - 8 - buffered_);
  writeBigEndian32(buffer_ + kBlockSize - 8, uint32_t(bitLength >> 32));
  writeBigEndian32(buffer_ + kBlockSize - 4, uint32_t(bitLength));
  compressBlock(buffer_);
  for (int i = 0; i < 5; i++) writeBigEndian32(digest + 4 * i, state_[i]);
  wipeMemory(schedule_, sizeof schedule_);
  wipeMemory(buffer_, sizeof buffer_);
  messageLength_ = 0;
  buffered_ = 0;
}

void Sha1Hasher::compressBlock(const uint8_t* block) {
  uint32_t* w = schedule_;
  for (int i = 0; i < 16; i++) w[i] = readBigEndian32(block + 4 * i);
  for (int i = 16; i < 80; i++) w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (int i = 0; i < 80; i++) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    // The additions wrap modulo 2^32, as the algorithm requires, so the operands must stay
    // unsigned 32-bit.
    const uint32_t t = rotateLeft(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotateLeft(b, 30);
    b = a;
    a = t;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha1Hasher::storeScheduleTail(uint8_t* block) const {
  for (int k = 0; k < 16; k++) {
    const uint32_t word = schedule_[64 + k];
    block[4 * k] = uint8_t(word);
    block[4 * k + 1] = uint8_t(word >> 8);
    block[4 * k + 2] = uint8_t(word >> 16);
    block[4 * k + 3] = uint8_t(word >> 24);
  }
}

}  // namespace vek
