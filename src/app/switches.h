#pragma once

namespace vek {

// Applies the command-line switches (-d, -el, -p, -s, -s1, -s2, -sp) to the
// process state. The first parameter, the program name, is skipped; anything
// that is not a switch is ignored; later switches override earlier ones.
void parseSwitches(const char16_t* commandLine);

}  // namespace vek
