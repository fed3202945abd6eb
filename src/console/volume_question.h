#pragma once
#include <cstddef>

#include "console/terminal.h"

namespace vek {

// Asks at the terminal for the next volume, `name` (a buffer of `size`
// characters) holding the expected one. An empty answer keeps that name
// (the user has put the volume in place); another answer replaces it. The
// end of the input gives up.
bool askVolumeQuestion(Terminal& terminal, char16_t* name, size_t size);

// Shows the licence text, if there is one, and asks until it is accepted
// or declined. The end of the input declines.
bool askLicenseQuestion(Terminal& terminal, const char16_t* licenseText);

}  // namespace vek
