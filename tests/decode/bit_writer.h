#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

// Writes a bit stream most significant bit first, the order in which the
// decoder reads it.
class BitWriter {
 public:
  // The low `count` bits of `value`, highest first; count is at most 32.
  void put(uint32_t value, uint32_t count) {
    for (uint32_t i = count; i > 0; i--) putBit((value >> (i - 1)) & 1);
  }
  void putBit(uint32_t bit) {
    if (bits_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() |= static_cast<uint8_t>(0x80 >> (bits_ % 8));
    bits_++;
  }
  void alignToByte() { bits_ = bytes_.size() * 8; }

  size_t bitCount() const { return bits_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t bits_ = 0;
};

}  // namespace vek
