#include "base/case_compare.h"

#include "base/wide_text.h"

namespace vek {

// Simple case mapping for the scripts that file names mostly use: Latin-1,
// Latin Extended-A, Greek, Cyrillic and full-width Latin. Comparison folds
// both sides to upper case and orders by the folded code units.

namespace {

// Ranges where upper and lower case alternate: upper on even code points
// (evenUpper) or on odd ones.
bool inAlternatingRange(char16_t c, bool& evenUpper) {
  struct Range {
    char16_t first, last;
    bool evenUpper;
  };
  static const Range ranges[] = {
      {0x0100, 0x012F, true}, {0x0132, 0x0137, true}, {0x0139, 0x0148, false},
      {0x014A, 0x0177, true}, {0x0179, 0x017E, false}, {0x0460, 0x0481, true},
      {0x048A, 0x04BF, true}, {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
  };
  for (const Range& range : ranges) {
    if (c >= range.first && c <= range.last) {
      evenUpper = range.evenUpper;
      return true;
    }
  }
  return false;
}

char16_t upperGreek(char16_t c) {
  if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) return c - 0x20;
  switch (c) {
    case 0x03C2: return 0x03A3;  // final sigma
    case 0x03AC: return 0x0386;
    case 0x03AD: return 0x0388;
    case 0x03AE: return 0x0389;
    case 0x03AF: return 0x038A;
    case 0x03CC: return 0x038C;
    case 0x03CD: return 0x038E;
    case 0x03CE: return 0x038F;
    default: return c;
  }
}

// Upper case for comparing: like charUpper, except that the dotless i
// stays itself (it is a letter of its own, not a form of `i`).
char16_t fold(char16_t c) { return c == 0x0131 ? c : charUpper(c); }

}  // namespace

char16_t charUpper(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? c - 0x20 : c;
  if (c < 0x100) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x0178;
    if (c == 0xB5) return 0x039C;  // micro sign
    return c;
  }
  if (c == 0x0131) return u'I';
  if (c == 0x017F) return u'S';  // long s
  bool evenUpper = false;
  if (inAlternatingRange(c, evenUpper)) {
    const bool isUpper = (c % 2 == 0) == evenUpper;
    return isUpper ? c : c - 1;
  }
  if (c >= 0x0386 && c <= 0x03CE) return upperGreek(c);
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  if (c == 0x04CF) return 0x04C0;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;  // full-width a-z
  return c;
}

int compareNoCaseCounted(const char16_t* a, size_t aCount, const char16_t* b, size_t bCount) {
  const size_t common = aCount < bCount ? aCount : bCount;
  for (size_t i = 0; i < common; i++) {
    const char16_t x = fold(a[i]);
    const char16_t y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (aCount == bCount) return 0;
  return aCount < bCount ? -1 : 1;
}

int compareNoCase(const char16_t* a, const char16_t* b) {
  return compareNoCaseCounted(a, wideLength(a), b, wideLength(b));
}

}  // namespace vek
