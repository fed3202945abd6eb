#pragma once
#include <cstddef>

// Joins program arguments into one command line that the parameter splitter
// takes apart again into the same arguments: arguments with blanks or
// quotes, and empty ones, are quoted, and a quote inside is doubled.
// Returns false when the result does not fit into `size` characters.
bool joinArguments(const char16_t* const* arguments, size_t count, char16_t* buffer, size_t size);
