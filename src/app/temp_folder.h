#pragma once
#include <cstddef>

namespace vek {

// At exit in TempMode: when the current directory is a folder made by
// TempMode (its name begins with "VekSFX"), leaves it and deletes it with
// everything in it. Errors are ignored.
void removeTempFolder();

// True when the last component of `path` begins with "VekSFX", in any case.
bool isTempFolderPath(const char16_t* path);

// Platform seam: the current directory, moving up one level, and deleting a
// folder tree without following links out of it.
bool readCurrentDirectory(char16_t* buffer, size_t size);
void enterParentDirectory();
void deleteFolderTree(const char16_t* path);

}  // namespace vek
