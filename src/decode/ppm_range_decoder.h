#pragma once
#include <cstdint>

namespace vek {

// Where the model takes its bytes: the decoder's input buffer, refilled as
// it goes (the decoder refills when its byte position is above 0x8000 - 30,
// then hands out the byte at the position and advances).
class PpmByteSource {
 public:
  virtual uint8_t nextByte() = 0;

 protected:
  ~PpmByteSource() = default;
};

// The carry-less range decoder of the text model. A symbol is decoded in
// two steps: count() (or countShifted()) scales the range to the symbol's
// total and gives the count that picks the symbol, and decode() narrows the
// range to the chosen interval. normalise() then takes in whole bytes.
class PpmRangeDecoder {
 public:
  void start(PpmByteSource& input) {
    low_ = 0;
    code_ = 0;
    range_ = 0xFFFFFFFF;
    for (int i = 0; i < 4; i++) code_ = code_ << 8 | input.nextByte();
  }

  // At least `total` when the data cannot be right: also when the range has
  // become smaller than the total, which only damaged data brings about.
  uint32_t count(uint32_t total) {
    range_ /= total;
    if (range_ == 0) return total;
    return (code_ - low_) / range_;
  }
  // For a total of 2^bits.
  uint32_t countShifted(uint32_t bits) {
    range_ >>= bits;
    return (code_ - low_) / range_;
  }

  void decode(uint32_t lowCount, uint32_t highCount) {
    low_ += range_ * lowCount;
    range_ *= highCount - lowCount;
  }

  // Takes in bytes while the range's top byte is settled, or while the
  // range is too small (then cutting it at the next 2^15 boundary of low).
  void normalise(PpmByteSource& input) {
    for (;;) {
      if ((low_ ^ (low_ + range_)) >= kTop) {
        if (range_ >= kBottom) return;
        range_ = (0u - low_) & (kBottom - 1);
      }
      code_ = code_ << 8 | input.nextByte();
      range_ <<= 8;
      low_ <<= 8;
    }
  }

  uint32_t low() const { return low_; }
  uint32_t code() const { return code_; }
  uint32_t range() const { return range_; }

 private:
  static constexpr uint32_t kTop = 1u << 24;
  static constexpr uint32_t kBottom = 1u << 15;

  uint32_t low_ = 0;
  uint32_t code_ = 0;
  uint32_t range_ = 0;
};

}  // namespace vek
