#include "base/wide_text.h"

namespace vek {

// An absent source counts as empty text; a size of 0 writes nothing.

size_t wideLength(const char16_t* s) {
  if (s == nullptr) return 0;
  size_t length = 0;
  while (s[length] != 0) length++;
  return length;
}

bool sameText(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

void copyBounded(char16_t* destination, const char16_t* source, size_t size) {
  if (destination == nullptr || size == 0) return;
  size_t count = 0;
  if (source != nullptr) {
    while (count + 1 < size && source[count] != 0) {
      destination[count] = source[count];
      count++;
    }
  }
  destination[count] = 0;
}

void appendBounded(char16_t* destination, const char16_t* source, size_t size) {
  if (destination == nullptr || size == 0) return;
  // Look for the terminator only within the buffer: a destination without one
  // there has no room left, and nothing is written.
  size_t length = 0;
  while (length < size && destination[length] != 0) length++;
  if (length + 1 >= size) return;
  copyBounded(destination + length, source, size - length);
}

}  // namespace vek
