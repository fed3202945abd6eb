#pragma once
#include <cstddef>

namespace vek {

// Room for the elevated copy's command-line parameters, in characters.
inline constexpr size_t kElevatedParameterSize = 8972;

// The elevated copy's parameters: -el and -s2, then the destination, the
// password and the Setup parameters, each switch quoted as a whole so that
// blanks in them survive (an empty value still gives its switch).
void formatElevatedParameters(const char16_t* destination, const char16_t* password, const char16_t* setupArgs,
                              char16_t* buffer);

}  // namespace vek
