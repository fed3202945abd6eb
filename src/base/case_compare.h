#pragma once
#include <cstddef>

namespace vek {

// Case-insensitive comparison and upper-casing of UTF-16 text. Windows uses
// the user's locale; elsewhere simple case folding of Latin, Greek,
// Cyrillic and full-width Latin letters, ordered by folded code units.

// The upper-case form of one character.
char16_t charUpper(char16_t c);
// charUpper, except that `i` always becomes `I` (whatever the locale says).
char16_t upperChar(char16_t c);

// 0 when equal ignoring case, -1 when a sorts first, 1 when after; -2 when
// the comparison itself fails.
int compareNoCase(const char16_t* a, const char16_t* b);
// The same over at most n characters of each string.
int compareNoCaseN(const char16_t* a, const char16_t* b, size_t n);

// Platform seam: compares aCount and bCount characters (terminators
// included when counted), with the result convention of compareNoCase.
int compareNoCaseCounted(const char16_t* a, size_t aCount, const char16_t* b, size_t bCount);

}  // namespace vek
