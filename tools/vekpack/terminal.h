#pragma once
#include <string>

namespace vek::pack {

// The standard error stream, where every message and the progress line go.
bool errorStreamIsTerminal();
// Writes UTF-8 text as it is (the Windows console gets it as UTF-16).
void writeErrorStream(const std::string& text);

}  // namespace vek::pack
