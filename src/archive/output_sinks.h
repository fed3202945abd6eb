#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decode/byte_stream.h"
#include "io/disk_file.h"

namespace vek {

// Unpacked bytes written to an open file.
class FileSink : public ByteSink {
 public:
  explicit FileSink(DiskFile& file) : file_(file) {}
  void writeUnpacked(const uint8_t* source, size_t count) override { file_.write(source, count); }

 private:
  DiskFile& file_;
};

// Unpacked bytes copied into a buffer of fixed size. A piece that does not
// fit into the room left is dropped whole, so a short buffer never holds a
// torn piece.
class MemorySink : public ByteSink {
 public:
  MemorySink(uint8_t* memory, size_t size) : next_(memory), left_(size) {}
  void writeUnpacked(const uint8_t* source, size_t count) override {
    if (count > left_) return;
    if (count > 0) std::memcpy(next_, source, count);
    next_ += count;
    left_ -= count;
  }
  size_t left() const { return left_; }

 private:
  uint8_t* next_;
  size_t left_;
};

// Unpacked bytes that are only checked, not kept.
class DiscardSink : public ByteSink {
 public:
  void writeUnpacked(const uint8_t*, size_t) override {}
};

}  // namespace vek
