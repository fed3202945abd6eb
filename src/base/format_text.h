#pragma once
#include <cstdarg>
#include <cstddef>

namespace vek {

// Bounded printf-style formatting of wide text: output longer than size - 1
// characters is cut and the buffer is always terminated (size > 0).
// Conversions: %s and %ls (wide text, null shows "(null)"), %c (wide
// character), %d %i %u %x %X with optional l, ll or I64 (64-bit) length,
// the flags '-' and '0', a width and, for %s, a precision; %% is a percent
// sign. Returns the number of characters written, without the terminator.
// `l` means 32 bits on every platform (as `long` is on Windows, not on
// Linux): pass int32_t/uint32_t with %ld and %lu, 64-bit values with ll or I64.
size_t formatText(char16_t* buffer, size_t size, const char16_t* format, ...);
size_t formatTextV(char16_t* buffer, size_t size, const char16_t* format, va_list args);

}  // namespace vek
