/*
 * Rebuilds a UTF-16 name from a compact byte stream and the narrow form of the same name. The
 * first encoded byte is a shared high byte; after it, flag bytes are mixed with the data their
 * two-bit codes call for. Truncated input ends the name early.
 */
#include "archive/unicode_name.h"

#include <cstring>

namespace vek {

namespace {

// Two-bit codes, taken from the most significant end of each flag byte.
enum NameCode : unsigned {
  CodeLowByte = 0,      // one byte, high byte 0
  CodeHighByte = 1,     // one byte under the name's high byte
  CodeWhole = 2,        // two bytes, little-endian
  CodeFromNarrow = 3,   // a run of characters from the narrow name
};

}  // namespace

void decodeUnicodeName(const char* narrow, const uint8_t* encoded, size_t count, char16_t* output,
                       size_t size) {
  if (size == 0) return;
  const size_t narrowLength = std::strlen(narrow);
  size_t in = 0;
  size_t out = 0;
  const uint8_t high = count > 0 ? encoded[in++] : 0;
  unsigned flags = 0;
  unsigned flagBits = 0;
  // One place is held back for the terminator.
  while (in < count && out + 1 < size) {
    if (flagBits == 0) {
      // One flag byte serves four codes: 0x1B yields 0, 1, 2, 3.
      flags = encoded[in++];
      flagBits = 8;
    }
    flagBits -= 2;
    switch ((flags >> flagBits) & 3) {
      case CodeLowByte:
        if (in < count) output[out++] = encoded[in++];
        break;
      case CodeHighByte:
        if (in < count) output[out++] = static_cast<char16_t>(high << 8 | encoded[in++]);
        break;
      case CodeWhole:
        if (in + 1 < count) {
          output[out++] = static_cast<char16_t>(encoded[in] | encoded[in + 1] << 8);
        }
        in += 2;
        break;
      case CodeFromNarrow: {
        if (in >= count) break;
        const uint8_t length = encoded[in++];
        if (length & 0x80) {
          if (in >= count) break;
          const uint8_t offset = encoded[in++];
          // Narrow characters are taken from the output's own position. Length 0x83 with offset
          // 0x10 gives 5 characters, and 0x41 becomes 0x51 under the high byte; the mask keeps a
          // carry out of it.
          for (size_t n = (length & 0x7F) + 2; n > 0 && out + 1 < size; n--, out++) {
            const uint8_t base = out < narrowLength ? static_cast<uint8_t>(narrow[out]) : 0;
            output[out] = static_cast<char16_t>(high << 8 | ((base + offset) & 0xFF));
          }
        } else {
          for (size_t n = length + 2u; n > 0 && out + 1 < size; n--, out++) {
            output[out] = out < narrowLength ? static_cast<uint8_t>(narrow[out]) : 0;
          }
        }
        break;
      }
    }
  }
  output[out] = 0;
}

}  // namespace vek
