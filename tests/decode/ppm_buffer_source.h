#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "decode/ppm_range_decoder.h"

namespace vek {

// Bytes for the text model from memory; zeros past the end, counted.
class PpmBufferSource : public PpmByteSource {
 public:
  explicit PpmBufferSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint8_t nextByte() override { return pos_ < bytes_.size() ? bytes_[pos_++] : (pos_++, 0); }
  size_t taken() const { return pos_; }
  bool exhausted() const { return pos_ >= bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace vek
