#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The older format's compact Unicode name: `encoded` (`count` bytes) read
// against the narrow name `narrow` (its bytes, zero-terminated) into
// `output` of `size` characters, always terminated.
void decodeUnicodeName(const char* narrow, const uint8_t* encoded, size_t count, char16_t* output,
                       size_t size);

}  // namespace vek
