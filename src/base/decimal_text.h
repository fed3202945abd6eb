#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// An optional `-` and decimal digits up to the first other character; no
// blanks, no `+`, wraps on overflow; 0 without digits.
int64_t parseInt64(const char16_t* s);
// Decimal digits with a leading `-` for negative values, bounded by size.
void int64ToText(int64_t value, char16_t* buffer, size_t size);

}  // namespace vek
