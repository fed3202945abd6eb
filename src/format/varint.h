#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The variable-length integers of the headers: 7 bits per byte, the lowest
// group first, the high bit set on every byte but the last.

// A 64-bit value takes at most this many bytes.
inline constexpr size_t kMaxVarintBytes = 10;

// Writes `value` to `out`, which has room for kMaxVarintBytes; yields the
// bytes written.
size_t encodeVarint(uint64_t value, uint8_t* out);

// The bytes encodeVarint takes for `value`.
size_t varintLength(uint64_t value);

// Reads the varint that starts at `data`, looking at no more than `size`
// bytes. Yields the bytes it takes, or 0 when it does not end within them
// (`value` is then 0). Groups beyond bit 63 add nothing.
size_t decodeVarint(const uint8_t* data, size_t size, uint64_t& value);

}  // namespace vek
