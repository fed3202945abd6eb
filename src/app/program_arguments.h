#pragma once
#include <cstddef>

namespace vek {

// Splits a parameter text into program arguments in place, as a program
// started without a shell receives them: blanks separate arguments, and a
// stretch between double quotes belongs to one argument, quotes removed
// ("" alone is an empty argument; an unclosed quote runs to the end).
// Stores at most `capacity` pointers into `text` and returns how many
// arguments the text holds; length / 2 + 1 pointers are always enough.
size_t splitProgramArguments(char16_t* text, char16_t** arguments, size_t capacity);

}  // namespace vek
