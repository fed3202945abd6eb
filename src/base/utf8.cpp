/*
 * Converts zero-terminated text between UTF-16 and UTF-8, one code point at a time. Encoding joins
 * a surrogate pair into one value and spreads it over bytes; decoding sizes a sequence from its
 * lead byte, gathers the payload bits and splits large values into a pair again. Both directions
 * check that a whole character fits before storing any of it, so the output is not cut inside one.
 */
#include "base/utf8.h"

#include <cstdint>

namespace vek {

namespace {

bool isHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes `value` as 1 to 4 bytes into `out` and returns the count.
size_t encodeValue(uint32_t value, unsigned char* out) {
  if (value < 0x80) {
    out[0] = static_cast<unsigned char>(value);
    return 1;
  }
  if (value < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (value >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (value & 0x3F));
    return 2;
  }
  if (value < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (value >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (value & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (value >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((value >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (value & 0x3F));
  return 4;
}

// Length of the sequence that `lead` starts, 0 for an invalid lead byte.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  // Leads 0xF5 to 0xF7 pass here; their values exceed U+10FFFF and the decoder drops them.
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 0;
}

}  // namespace

void utf8Encode(const char16_t* wide, char* buffer, size_t size) {
  if (size == 0) return;
  size_t used = 0;
  for (const char16_t* p = wide; *p != 0; ++p) {
    uint32_t value = *p;
    if (isHighSurrogate(value) && isLowSurrogate(p[1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      value = 0x10000 + ((value - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    unsigned char bytes[4];
    size_t count = encodeValue(value, bytes);
    if (used + count > size - 1) break;
    for (size_t i = 0; i < count; ++i) buffer[used++] = static_cast<char>(bytes[i]);
  }
  buffer[used] = 0;
}

bool utf8Decode(const char* bytes, char16_t* buffer, size_t size) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
  size_t used = 0;
  bool valid = true;
  while (*in != 0) {
    size_t length = sequenceLength(*in);
    if (length == 0) {
      valid = false;
      break;
    }
    // The mask keeps the payload bits of the lead: for three bytes 0x7F >> 3 = 0x0F.
    uint32_t value = length == 1 ? *in : *in & (0x7F >> length);
    size_t i = 1;
    // The terminator fails the continuation test, so a truncated sequence is not read past the end
    // of the text.
    for (; i < length && (in[i] & 0xC0) == 0x80; ++i) value = (value << 6) | (in[i] & 0x3F);
    if (i < length) {
      valid = false;
      break;
    }
    in += length;
    if (value > 0x10FFFF) {
      valid = false;
      continue;
    }
    size_t units = value > 0xFFFF ? 2 : 1;
    if (buffer) {
      // A full buffer ends decoding but leaves the result as it is, so true does not mean that all
      // the text was stored.
      if (size == 0 || used + units > size - 1) break;
      if (units == 2) {
        buffer[used++] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
        buffer[used++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
      } else {
        buffer[used++] = static_cast<char16_t>(value);
      }
    }
  }
  if (buffer && size > 0) buffer[used] = 0;
  return valid;
}

}  // namespace vek
