#pragma once
#include <cstddef>

namespace vek::pack {

// Where the bytes of an entry's data area go: one archive file, or a set
// of volumes that the data may run across.
class ByteOutput {
 public:
  virtual void append(const void* data, size_t size) = 0;

 protected:
  ~ByteOutput() = default;
};

}  // namespace vek::pack
