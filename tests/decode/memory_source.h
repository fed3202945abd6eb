#pragma once
#include <algorithm>
#include <cstring>
#include <vector>

#include "decode/byte_stream.h"

namespace vek {

// Packed bytes fed to a decoder from memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int64_t readPacked(uint8_t* destination, size_t count) override {
    const size_t take = std::min(count, bytes_.size() - pos_);
    if (take > 0) std::memcpy(destination, bytes_.data() + pos_, take);
    pos_ += take;
    return static_cast<int64_t>(take);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

// Every unpacked byte a decoder hands out, kept in order.
class VectorSink : public ByteSink {
 public:
  void writeUnpacked(const uint8_t* source, size_t count) override {
    bytes.insert(bytes.end(), source, source + count);
  }
  std::vector<uint8_t> bytes;
};

}  // namespace vek
