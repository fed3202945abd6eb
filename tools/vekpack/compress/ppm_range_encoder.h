#pragma once
#include <cstdint>
#include <vector>

namespace vek::pack {

// The carry-less range coder of the context model's blocks. The decoder
// keeps the same low and range and takes one byte wherever this one puts
// one out, so both normalise by the same rule: a byte goes out while the
// top byte of the interval is settled, or, when the range has shrunk below
// 2^15 across such a boundary, after cutting the range at that boundary.
class PpmRangeEncoder {
 public:
  // Starts a fresh coder that appends to `out`.
  void start(std::vector<uint8_t>& out) {
    out_ = &out;
    low_ = 0;
    range_ = 0xFFFFFFFF;
  }
  // The interval [lowCount, highCount) of `total`.
  void encode(uint32_t lowCount, uint32_t highCount, uint32_t total) {
    range_ /= total;
    low_ += range_ * lowCount;
    range_ *= highCount - lowCount;
  }
  // The same for a total of 2^totalBits.
  void encodeShift(uint32_t lowCount, uint32_t highCount, unsigned totalBits) {
    range_ >>= totalBits;
    low_ += range_ * lowCount;
    range_ *= highCount - lowCount;
  }
  void normalise() {
    for (;;) {
      if ((low_ ^ (low_ + range_)) >= kTop) {
        if (range_ >= kBottom) return;
        range_ = (0 - low_) & (kBottom - 1);
      }
      shiftOut();
    }
  }
  // Puts out the four bytes of low, which the decoder's code then holds:
  // the decoder has read exactly the bytes written.
  void flush() {
    for (int i = 0; i < 4; i++) shiftOut();
  }

 private:
  static constexpr uint32_t kTop = 1u << 24;
  static constexpr uint32_t kBottom = 1u << 15;

  void shiftOut() {
    out_->push_back(static_cast<uint8_t>(low_ >> 24));
    low_ <<= 8;
    range_ <<= 8;
  }

  std::vector<uint8_t>* out_ = nullptr;
  uint32_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFF;
};

}  // namespace vek::pack
