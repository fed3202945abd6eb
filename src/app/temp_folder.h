#pragma once
#include <cstddef>

namespace vek {

// At exit in TempMode: when the current directory is a folder made by
// TempMode (its name begins with "VekSFX"), leaves it and deletes it with
// everything in it. Errors are ignored.
void removeTempFolder();

// True when the last component of `path` begins with "VekSFX", in any case.
bool isTempFolderPath(const char16_t* path);

// TempMode's destination: "VekSFX" and the first number from 0 up whose
// name does not exist yet in the system's temporary folder. The folder is
// made when extraction starts. False when there is no temporary folder.
bool chooseTempDestination(char16_t* buffer, size_t size);

// Platform seam: the current directory, moving up one level, and deleting a
// folder tree without following links out of it.
bool readCurrentDirectory(char16_t* buffer, size_t size);
void enterParentDirectory();
void deleteFolderTree(const char16_t* path);
bool readTempFolder(char16_t* buffer, size_t size);

}  // namespace vek
