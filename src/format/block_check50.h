#pragma once
#include <cstdint>

namespace vek {

// The header in front of every code block of the 5.0 stream: a flags byte,
// a check byte, then the block's byte count in 1 to 3 bytes.

// Flags byte bits besides the last byte's bit count (bits 0-2) and the size
// field's byte count (bits 3-4), both stored minus one.
inline constexpr uint8_t kBlockLast = 0x40;
inline constexpr uint8_t kBlockHasTables = 0x80;

// The check byte: a damaged flags byte or size is caught before the block
// is decoded.
inline uint8_t blockCheckByte(uint8_t flags, uint32_t size) {
  return static_cast<uint8_t>(0x5A ^ flags ^ size ^ (size >> 8) ^ (size >> 16));
}

}  // namespace vek
