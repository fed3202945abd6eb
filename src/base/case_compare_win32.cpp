#include "base/case_compare.h"

#include <windows.h>

#include <climits>
#include <cstdint>

namespace vek {

namespace {

int toCount(size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

int compareCounted(const char16_t* a, int aCount, const char16_t* b, int bCount) {
  // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1 to 3, failure is 0.
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT,
                        reinterpret_cast<const wchar_t*>(a), aCount,
                        reinterpret_cast<const wchar_t*>(b), bCount) -
         2;
}

}  // namespace

char16_t charUpper(char16_t c) {
  // The single-character form: the character travels in the pointer's low word.
  const uintptr_t result = reinterpret_cast<uintptr_t>(
      CharUpperW(reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(c))));
  return static_cast<char16_t>(result & 0xFFFF);
}

int compareNoCase(const char16_t* a, const char16_t* b) { return compareCounted(a, -1, b, -1); }

int compareNoCaseCounted(const char16_t* a, size_t aCount, const char16_t* b, size_t bCount) {
  return compareCounted(a, toCount(aCount), b, toCount(bCount));
}

}  // namespace vek
