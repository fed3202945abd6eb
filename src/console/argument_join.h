#pragma once
#include <cstddef>

namespace vek {

// Joins program arguments into one command line that the parameter splitter
// takes apart again into the same arguments: arguments with blanks are
// quoted and every quote is doubled. The splitter reads two quotes as one
// literal quote, so an empty argument has no form; empty ones are dropped.
// Returns false when the result does not fit into `size` characters.
bool joinArguments(const char16_t* const* arguments, size_t count, char16_t* buffer, size_t size);

}  // namespace vek
