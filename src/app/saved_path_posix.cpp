#include "app/saved_path.h"

namespace vek {

// No system program folder and no registry here: a relative Path stays
// relative, and SavePath remembers nothing.
void readProgramFilesFolder(char16_t* buffer, size_t) { buffer[0] = 0; }

bool readSavedPathValue(const char16_t*, char16_t*, size_t) { return false; }

void writeSavedPathValue(const char16_t*, const char16_t*) {}

}  // namespace vek
