#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "format/varint.h"

namespace vek::pack {

// Bytes of one header or record under construction: little-endian integers
// and the variable-length integers of the format.
class FieldBuffer {
 public:
  void varint(uint64_t value);
  // At least `width` bytes, padded with continuation bytes that add zero:
  // room for a value that is rewritten later, perhaps in fewer bytes.
  void varint(uint64_t value, size_t width);
  void u32(uint32_t value);
  void u64(uint64_t value);
  void bytes(const void* data, size_t length);
  void text(std::string_view text) { bytes(text.data(), text.size()); }

  const std::vector<uint8_t>& data() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace vek::pack
