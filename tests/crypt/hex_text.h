#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// Lower-case hex of a byte string, so digest mismatches print readably.
inline std::string hexText(const uint8_t* bytes, size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < length; i++) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

}  // namespace vek
