/*
 * Rebuilds a UTF-16 name from a narrow name and a compact byte string. The first byte is the high
 * byte that codes 1 and 3 share; after it, each flag byte holds four 2-bit codes, and the data
 * bytes of a code follow as it is reached. When bytes run out, the name built so far is returned
 * with complete set to false.
 */
#include "unicode_name_decoder.h"

namespace vek {

DecodedName decodeUnicodeName(const std::string& narrow, const uint8_t* encoded, size_t size) {
  DecodedName decoded;
  if (size == 0) return decoded;
  // A run may reach past the end of the narrow name; it reads zeros there.
  auto narrowByte = [&](size_t position) -> uint8_t {
    return position < narrow.size() ? static_cast<uint8_t>(narrow[position]) : 0;
  };
  const unsigned high = encoded[0];
  size_t at = 1;
  unsigned flags = 0;
  int flagBits = 0;
  auto next = [&](uint8_t& byte) {
    if (at >= size) {
      decoded.complete = false;
      return false;
    }
    byte = encoded[at++];
    return true;
  };
  while (at < size) {
    if (flagBits == 0) {
      flags = encoded[at++];
      flagBits = 8;
      if (at >= size) {
        decoded.complete = false;  // a flag byte with nothing after it
        break;
      }
    }
    // Codes are taken from the high bits down: 0x1B gives 0, 1, 2, 3.
    const unsigned code = (flags >> (flagBits - 2)) & 3;
    flagBits -= 2;
    decoded.codeUses[code]++;
    uint8_t first = 0;
    uint8_t second = 0;
    if (!next(first)) break;
    switch (code) {
      case 0:
        decoded.name.push_back(first);
        break;
      case 1:
        decoded.name.push_back(static_cast<char16_t>(high * 256 + first));
        break;
      case 2:
        if (!next(second)) return decoded;
        decoded.name.push_back(static_cast<char16_t>(first | (second << 8)));
        break;
      case 3: {
        const bool shifted = (first & 0x80) != 0;
        uint8_t offset = 0;
        if (shifted && !next(offset)) return decoded;
        if (shifted && offset != 0) decoded.runsWithOffset++;
        // Runs are 2 to 129 units long: 0x83 means 5 units with an offset byte.
        const size_t length = (first & 0x7F) + 2;
        for (size_t i = 0; i < length; i++) {
          const size_t position = decoded.name.size();
          if (shifted) {
            // The sum wraps within the low byte and never carries into the high one: 0xFF plus 2
            // gives 0x01.
            decoded.name.push_back(static_cast<char16_t>(high * 256 + ((narrowByte(position) + offset) & 0xFF)));
          } else {
            decoded.name.push_back(narrowByte(position));
          }
        }
        break;
      }
    }
  }
  return decoded;
}

}  // namespace vek
