#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Operations on names as archives store them.

// Copies with every `/` turned into `\`; source and destination may be the same.
void slashesToBackslashes(const char16_t* source, char16_t* destination, size_t size);
void slashesToBackslashes(const char* source, char* destination, size_t size);

// False for a name Windows rejects: empty, a `:` past the drive position, a
// control character, a component ending in a space or dot, or one of ?*<>|".
bool isValidName(const char16_t* s);
// Replaces ?*<>|", control characters and every `:` past the drive
// position by `_`, in place.
void replaceReservedChars(char16_t* s);

// Whether a component of the path is a name Windows gives to a device
// (CON, PRN, AUX, NUL, COM0-9, LPT0-9 and their superscript forms,
// CONIN$, CONOUT$), in any case, with any extension and with trailing
// dots or spaces: Windows opens the device for every one of them.
bool namesDevice(const char16_t* path);

// Turns base letters followed by combining marks into precomposed
// characters (names stored on Unix hosts are often decomposed), in place.
void composeName(char16_t* s, size_t size);

// The number after the last `;` of a name (0 without one); with `strip`
// the name is ended at that `;`.
int32_t versionSuffix(char16_t* name, bool strip);

// The wide name when it is given and not empty, otherwise the narrow name
// converted from the ANSI code page (empty when absent). The buffer's last
// character is always a terminator.
void chooseWideName(const char* narrow, const char16_t* wide, char16_t* buffer, size_t size);

}  // namespace vek
