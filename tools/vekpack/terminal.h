#pragma once
#include <string>

namespace vek::pack {

// The standard error stream, where every message and the progress line go.
bool errorStreamIsTerminal();
// Writes UTF-8 text as it is (the Windows console gets it as UTF-16).
void writeErrorStream(const std::string& text);
// Shows `prompt` on the terminal and reads one line from it without echo,
// in UTF-8 and without the line end. Throws PackError when there is no
// terminal to ask.
std::string readHiddenLine(const std::string& prompt);

}  // namespace vek::pack
