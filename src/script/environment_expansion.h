#pragma once
#include <cstddef>

namespace vek {

// Platform seam: replaces every %NAME% reference in `text` by the value of
// the environment variable NAME; a reference to an unknown variable, or one
// without its closing "%", stays as written. False, with `buffer` undefined,
// when the result does not fit `size` characters (terminator included;
// results are at most 4096 characters).
bool expandEnvironment(const char16_t* text, char16_t* buffer, size_t size);

}  // namespace vek
