#pragma once
#include <cstddef>

namespace vek {

// The default destination of the script's Path: a value starting with ".\"
// is relative to the current directory, one starting with "\" or a drive
// is taken as it is, anything else goes below the system's program folder.
// Surrounding double quotes are dropped. False when the value gives no
// destination (too long, or ".\" alone).
bool resolveDefaultDestination(const char16_t* value, char16_t* buffer, size_t size);

// The destination the user last started with for the default in
// sfx.savedPathKey replaces `buffer` (kPathSize characters) when SavePath
// is on and one was remembered.
void loadSavedPath(char16_t* buffer);

// Remembers `destination` for the default in sfx.savedPathKey when SavePath
// is on. Failures are ignored.
void storeSavedPath(const char16_t* destination);

// Platform seam: the system's program folder ("" when unknown), and the
// remembered destinations.
void readProgramFilesFolder(char16_t* buffer, size_t size);
bool readSavedPathValue(const char16_t* valueName, char16_t* buffer, size_t size);
void writeSavedPathValue(const char16_t* valueName, const char16_t* destination);

}  // namespace vek
