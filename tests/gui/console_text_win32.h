#pragma once
// Text in and out of the GUI test tools: arguments as UTF-16 from the
// Windows command line, lines out as UTF-8, so that Chinese titles and
// texts survive the trip through Wine and the test runner's pipes.

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// The program's arguments without its own name.
std::vector<std::u16string> commandArguments();

// Writes the text and a line feed as UTF-8 to standard output.
void printLine(const std::u16string& text);

// Writes "PROGRAM: message" as UTF-8 to standard error; returns 1, the
// tools' exit code for a failure.
int printFailure(const std::u16string& program, const std::u16string& message);

std::u16string asciiText(const std::string& text);
std::u16string decimalText(int64_t value);
std::u16string hexText(uint64_t value);

}  // namespace vek
