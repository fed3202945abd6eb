#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Where a decoder takes its packed bytes from. The archive layer provides
// one that reads an entry's data; tests feed bytes from memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Bytes read into `destination`, 0 at the end of the packed data, -1 on
  // failure (which the decoder treats as the end).
  virtual int64_t readPacked(uint8_t* destination, size_t count) = 0;
};

// Where a decoder puts the bytes it has unpacked.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void writeUnpacked(const uint8_t* source, size_t count) = 0;
};

}  // namespace vek
