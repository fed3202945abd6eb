#include "base/code_page.h"

#include <cstdint>

namespace vek {

// The ANSI code page here is Windows-1252: every byte has a character, so
// narrow names always convert (as they do on a Western Windows), and the
// conversion gives what the Windows build gives there.

namespace {

// 0x80 to 0x9F; the five bytes without a character map to the C1 controls.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t byteToWide(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

// '?' for a character that the code page lacks.
char wideToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; i++) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool toNarrow(const char16_t* wide, char* buffer, size_t size) {
  if (size == 0) return false;
  size_t used = 0;
  for (; *wide != 0; wide++) {
    if (used + 1 >= size) {
      buffer[size - 1] = 0;
      return false;
    }
    // A surrogate pair is one character, so it becomes one '?'.
    if (isHighSurrogate(wide[0]) && isLowSurrogate(wide[1])) wide++;
    buffer[used++] = wideToByte(*wide);
  }
  buffer[used] = 0;
  return true;
}

bool toWide(const char* narrow, char16_t* buffer, size_t size) {
  if (size == 0) return false;
  size_t used = 0;
  for (; *narrow != 0; narrow++) {
    if (used + 1 >= size) {
      buffer[size - 1] = 0;
      return false;
    }
    buffer[used++] = byteToWide(static_cast<uint8_t>(*narrow));
  }
  buffer[used] = 0;
  return true;
}

// No OEM code page here: the bytes are taken as they are.
void oemToAnsi(char*) {}

}  // namespace vek
