/*
 * Appends integers, raw bytes and variable-length integers to the end of one growing byte vector,
 * so the order of calls is the order of the bytes.
 */
#include "field_buffer.h"

namespace vek::pack {

void FieldBuffer::varint(uint64_t value) {
  uint8_t encoded[kMaxVarintBytes];
  bytes_.insert(bytes_.end(), encoded, encoded + encodeVarint(value, encoded));
}

// Width 3 turns 5 from 05 into 85 80 00; a value already that long is left unpadded.
void FieldBuffer::varint(uint64_t value, size_t width) {
  varint(value);
  const size_t length = varintLength(value);
  if (length >= width) return;
  // The last byte continues into groups of zero bits; the final one ends
  // the number.
  bytes_.back() |= 0x80;
  // One byte fewer than the gap, because the closing zero follows.
  bytes_.insert(bytes_.end(), width - length - 1, uint8_t{0x80});
  bytes_.push_back(0x00);
}

void FieldBuffer::u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void FieldBuffer::u64(uint64_t value) {
  u32(static_cast<uint32_t>(value));
  u32(static_cast<uint32_t>(value >> 32));
}

void FieldBuffer::bytes(const void* data, size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + length);
}

}  // namespace vek::pack
