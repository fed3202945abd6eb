#pragma once
#include <cstddef>

namespace vek {

// Zero-terminated UTF-16 text helpers. Sizes count characters including the
// terminator; every bounded copy terminates when the size is not zero.
size_t wideLength(const char16_t* s);
void copyBounded(char16_t* destination, const char16_t* source, size_t size);
void appendBounded(char16_t* destination, const char16_t* source, size_t size);
// Exact comparison, letter case significant.
bool sameText(const char16_t* a, const char16_t* b);

}  // namespace vek
