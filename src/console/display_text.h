#pragma once
#include "console/terminal.h"

namespace vek {

// Writes free text of the archive's script (title, description, licence,
// questions) to the terminal as it is, except that control characters,
// which could drive the terminal, are shown as '?'. Line feeds, tabs and
// the CR of a CR LF pair stay.
void writeDisplayText(Terminal& terminal, const char16_t* text);

}  // namespace vek
