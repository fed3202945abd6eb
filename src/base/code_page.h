#pragma once
#include <cstddef>

namespace vek {

// Conversions between UTF-16 and the ANSI code page (Windows: the system's;
// elsewhere Windows-1252). The buffer's last element is always set to 0;
// false when the conversion failed (the buffer is emptied first).
bool toNarrow(const char16_t* wide, char* buffer, size_t size);
bool toWide(const char* narrow, char16_t* buffer, size_t size);
// Old archives keep narrow names in the OEM code page: converts `text` in
// place to the ANSI code page (Windows only; elsewhere the bytes stay).
void oemToAnsi(char* text);

}  // namespace vek
