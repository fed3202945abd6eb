/*
 * Builds the command line that carries the parent's settings to its elevated copy.
 */
#include "app/elevated_parameters.h"

#include "base/format_text.h"

namespace vek {

void formatElevatedParameters(const char16_t* destination, const char16_t* password, const char16_t* setupArgs,
                              char16_t* buffer) {
  // For C:\A with the other two empty: -el -s2 "-dC:\A" "-p" "-sp".
  formatText(buffer, kElevatedParameterSize, u"-el -s2 \"-d%s\" \"-p%s\" \"-sp%s\"", destination, password,
             setupArgs);
}

}  // namespace vek
