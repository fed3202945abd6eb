#pragma once
#include <cstddef>

namespace vek {

// Splits one parameter off a command line. Blanks separate parameters,
// double quotes group blanks and are removed, two quotes in a row give one
// literal quote. At most size - 1 characters are kept (the buffer may be
// null), parsing still runs to the parameter's end. Returns the position just
// after the parameter, or null when only blanks remain.
const char16_t* nextParameter(const char16_t* position, char16_t* buffer, size_t size);

}  // namespace vek
