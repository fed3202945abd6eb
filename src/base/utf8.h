#pragma once
#include <cstddef>

namespace vek {

// UTF-16 to UTF-8. Room is size - 1 bytes plus the terminator; a character
// whose bytes do not fit ends the conversion. Unpaired surrogates are
// written as three-byte forms. The output is always terminated (size > 0).
void utf8Encode(const char16_t* wide, char* buffer, size_t size);

// UTF-8 to UTF-16. Room is size - 1 characters plus the terminator; a null
// buffer only validates. An invalid sequence stops decoding and gives false;
// values above U+10FFFF are dropped and give false, decoding goes on.
bool utf8Decode(const char* bytes, char16_t* buffer, size_t size);

}  // namespace vek
