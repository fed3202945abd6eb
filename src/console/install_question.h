#pragma once
#include "console/terminal.h"

namespace vek {

// Asks `question` (under `title`, when there is one) until it is answered
// yes or no; the end of the input answers no.
bool askInstallQuestion(Terminal& terminal, const char16_t* title, const char16_t* question);

}  // namespace vek
