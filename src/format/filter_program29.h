#pragma once
#include <cstdint>

namespace vek {

// The standard method-2.9 filter programs. The decoder never interprets a
// program: it recognises these by length and CRC32 and runs the matching
// transform natively. Kind 0 is any other program, which changes nothing.
enum FilterKind29 : uint8_t {
  StdNone = 0,
  StdE8 = 1,
  StdE8E9 = 2,
  StdItanium = 3,
  StdRgb = 4,
  StdAudio = 5,
  StdDelta = 6,
};

struct StandardProgram29 {
  uint32_t length;
  uint32_t crc;  // CRC32 of all `length` bytes
  FilterKind29 kind;
};

// Searched in this order.
inline constexpr StandardProgram29 kStandardPrograms29[] = {
    {53, 0xAD576887, StdE8},      {57, 0x3CD7E57E, StdE8E9},   {120, 0x3769893F, StdItanium},
    {29, 0x0E06077D, StdDelta},   {149, 0x1C2C5DC8, StdRgb},   {216, 0xBC85E701, StdAudio},
};

}  // namespace vek
