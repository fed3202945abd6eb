#include "base/case_compare.h"

#include "base/wide_text.h"

namespace vek {

char16_t upperChar(char16_t c) {
  // Some locales upper-case `i` to a dotted capital; names and switches
  // want the plain `I`.
  return c == u'i' ? u'I' : charUpper(c);
}

int compareNoCaseN(const char16_t* a, const char16_t* b, size_t n) {
  const size_t aLength = wideLength(a);
  const size_t bLength = wideLength(b);
  const size_t aCount = aLength + 1 < n ? aLength + 1 : n;
  const size_t bCount = bLength + 1 < n ? bLength + 1 : n;
  return compareNoCaseCounted(a, aCount, b, bCount);
}

}  // namespace vek
