#pragma once
#include <cstddef>

// The console's two channels: messages and questions go to the error
// stream, answers come from standard input.
void writeTerminal(const char16_t* text);
// Reads one answer line without its line end; false at end of input.
bool readTerminalLine(char16_t* buffer, size_t size);
