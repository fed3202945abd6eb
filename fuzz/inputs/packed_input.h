#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decode/byte_stream.h"

namespace vek {

// The fuzz input as a decoder's packed data, handed out as asked.
class PackedInput : public ByteSource {
 public:
  PackedInput(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  int64_t readPacked(uint8_t* destination, size_t count) override {
    const size_t take = std::min(count, left_);
    std::memcpy(destination, data_, take);
    data_ += take;
    left_ -= take;
    return static_cast<int64_t>(take);
  }

 private:
  const uint8_t* data_;
  size_t left_;
};

}  // namespace vek
