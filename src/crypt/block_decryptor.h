#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Decrypts whole 16-byte blocks in place, each call continuing the chain of
// the previous one. Headers and packed data of encrypted archives go through
// one of these.
class BlockDecryptor {
 public:
  virtual ~BlockDecryptor() = default;
  // `length` is a multiple of 16.
  virtual void decryptBlocks(uint8_t* data, size_t length) = 0;
};

}  // namespace vek
