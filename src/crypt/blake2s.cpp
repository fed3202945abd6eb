#include "crypt/blake2s.h"

#include <cstring>

namespace vek {

void Blake2sHasher::begin() {
  // Digest length 32, no key, fanout 1, depth 1.
  beginWithParameters(0x01010020, 0, 0, false);
}

void Blake2sHasher::beginTreeNode(uint32_t nodeOffset, uint32_t nodeDepth, bool lastNode) {
  // Digest length 32, no key, fanout 8, depth 2; inner length 32.
  beginWithParameters(0x02080020, nodeOffset, (nodeDepth | 0x2000) << 16, lastNode);
}

void Blake2sHasher::beginWithParameters(uint32_t word0, uint32_t word2, uint32_t word3,
                                        bool lastNode) {
  for (int i = 0; i < 8; i++) chain_.h[i] = kBlake2sIv[i];
  chain_.h[0] ^= word0;
  chain_.h[2] ^= word2;
  chain_.h[3] ^= word3;
  chain_.t[0] = chain_.t[1] = 0;
  chain_.f[0] = chain_.f[1] = 0;
  fill_ = 0;
  lastNode_ = lastNode;
}

void Blake2sHasher::countBytes(uint32_t count) {
  chain_.t[0] += count;
  if (chain_.t[0] < count) chain_.t[1]++;
}

// The vector form runs the four G functions of a step side by side, but as
// one chain of dependent instructions: a 64-bit processor runs the portable
// form's four independent chains, all in registers, about twice as fast. The
// 32-bit build's portable form keeps most of its state on the stack and takes
// twice the instructions of the vector form; only there the vector form is
// used.
#if defined(__i386__)
#define VEK_BLAKE2S_VECTOR_UPDATES 1
#else
#define VEK_BLAKE2S_VECTOR_UPDATES 0
#endif

// A block that is known not to be the last one.
void Blake2sHasher::compressFull(const uint8_t* block) {
  countBytes(kBlockSize);
#if VEK_BLAKE2S_VECTOR_UPDATES
  if (simdLevel >= 2) {
    blake2sCompressSse2(chain_, block);
    return;
  }
#endif
  blake2sCompressPortable(chain_, block);
}

void Blake2sHasher::absorb(const void* data, size_t length) {
  if (length == 0) return;  // data may be null then
  const uint8_t* in = static_cast<const uint8_t*>(data);
  const size_t room = kBlockSize - fill_;
  if (length > room) {
    std::memcpy(buffer_ + fill_, in, room);
    compressFull(buffer_);
    fill_ = 0;
    in += room;
    length -= room;
    // Whole blocks straight from the input while more input follows them.
    while (length > kBlockSize) {
      compressFull(in);
      in += kBlockSize;
      length -= kBlockSize;
    }
  }
  std::memcpy(buffer_ + fill_, in, length);
  fill_ += static_cast<uint32_t>(length);
}

void Blake2sHasher::finish(uint8_t digest[kDigestSize]) {
  countBytes(fill_);
  chain_.f[0] = 0xFFFFFFFF;
  if (lastNode_) chain_.f[1] = 0xFFFFFFFF;
  std::memset(buffer_ + fill_, 0, kBlockSize - fill_);
  blake2sCompressPortable(chain_, buffer_);
  for (int i = 0; i < 8; i++) {
    const uint32_t word = chain_.h[i];
    digest[4 * i] = static_cast<uint8_t>(word);
    digest[4 * i + 1] = static_cast<uint8_t>(word >> 8);
    digest[4 * i + 2] = static_cast<uint8_t>(word >> 16);
    digest[4 * i + 3] = static_cast<uint8_t>(word >> 24);
  }
}

}  // namespace vek
