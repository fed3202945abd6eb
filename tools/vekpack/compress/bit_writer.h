#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek::pack {

// Bits into bytes, most significant bit of each byte first: the order in
// which the decoder reads them.
class BitWriter {
 public:
  // The low `count` bits of `value` (count at most 32), highest first.
  void write(uint32_t value, unsigned count) {
    accumulator_ = (accumulator_ << count) | (value & ((uint64_t{1} << count) - 1));
    held_ += count;
    while (held_ >= 8) {
      held_ -= 8;
      bytes_.push_back(static_cast<uint8_t>(accumulator_ >> held_));
    }
  }
  // The bits `other` holds, after these.
  void append(const BitWriter& other) {
    for (uint8_t byte : other.bytes_) write(byte, 8);
    if (other.held_ > 0) write(static_cast<uint32_t>(other.accumulator_), other.held_);
  }
  // Pads the last byte with zero bits.
  void alignToByte() {
    if (held_ > 0) write(0, 8 - held_);
  }
  uint64_t bitCount() const { return uint64_t{bytes_.size()} * 8 + held_; }
  // Valid bits in the last byte once aligned: 1 to 8 (8 when empty).
  unsigned lastByteBits() const { return held_ == 0 ? 8 : held_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The whole bytes, for a caller that takes them away (bits not yet in a
  // byte stay) or, once aligned, appends bytes of its own.
  std::vector<uint8_t>& bytes() { return bytes_; }
  bool aligned() const { return held_ == 0; }
  void clear() {
    bytes_.clear();
    accumulator_ = 0;
    held_ = 0;
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t accumulator_ = 0;
  unsigned held_ = 0;
};

}  // namespace vek::pack
