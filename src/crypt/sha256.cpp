#include "crypt/sha256.h"

#include <cstring>

#include "crypt/big_endian.h"
#include "crypt/sha256_constants.h"
#include "crypt/wipe_memory.h"

namespace vek {

Sha256Hasher::Sha256Hasher() : Sha256Hasher(fastestSha256Path()) {}

Sha256Hasher::Sha256Hasher(const Sha256Path& path) : path_(&path) {
  init();
}

Sha256Hasher::~Sha256Hasher() {
  wipeMemory(state_, sizeof state_);
  wipeMemory(buffer_, sizeof buffer_);
}

void Sha256Hasher::init() {
  resume(kSha256InitialState, 0);
}

void Sha256Hasher::resume(const uint32_t state[8], uint64_t length) {
  std::memcpy(state_, state, sizeof state_);
  messageLength_ = length;
  buffered_ = 0;
}

void Sha256Hasher::update(const void* data, size_t length) {
  if (length == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  messageLength_ += length;
  if (buffered_ > 0) {
    const size_t take = length < kBlockSize - buffered_ ? length : kBlockSize - buffered_;
    std::memcpy(buffer_ + buffered_, p, take);
    buffered_ += take;
    p += take;
    length -= take;
    if (buffered_ < kBlockSize) return;
    path_->compressBlocks(state_, buffer_, 1);
    buffered_ = 0;
  }
  const size_t blocks = length / kBlockSize;
  if (blocks > 0) {
    path_->compressBlocks(state_, p, blocks);
    p += blocks * kBlockSize;
    length -= blocks * kBlockSize;
  }
  if (length > 0) {
    std::memcpy(buffer_, p, length);
    buffered_ = length;
  }
}

void Sha256Hasher::result(uint8_t digest[kDigestSize]) {
  const uint64_t bitLength = messageLength_ * 8;
  // Padding: a one bit, zeros up to 8 bytes short of a block end, then the
  // message length in bits, big-endian.
  buffer_[buffered_++] = 0x80;
  if (buffered_ > kBlockSize - 8) {
    std::memset(buffer_ + buffered_, 0, kBlockSize - buffered_);
    path_->compressBlocks(state_, buffer_, 1);
    buffered_ = 0;
  }
  std::memset(buffer_ + buffered_, 0, kBlockSize - 8 - buffered_);
  writeBigEndian32(buffer_ + kBlockSize - 8, uint32_t(bitLength >> 32));
  writeBigEndian32(buffer_ + kBlockSize - 4, uint32_t(bitLength));
  path_->compressBlocks(state_, buffer_, 1);
  for (int i = 0; i < 8; i++) writeBigEndian32(digest + 4 * i, state_[i]);
  wipeMemory(state_, sizeof state_);
  wipeMemory(buffer_, sizeof buffer_);
  messageLength_ = 0;
  buffered_ = 0;
}

}  // namespace vek
