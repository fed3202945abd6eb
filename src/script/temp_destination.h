#pragma once
#include <cstddef>

namespace vek {

// TempMode's destination: the first folder "VekSFX<n>" (n = 0, 1, ...) in
// the system's temporary folder that can be created as a new folder. It is
// created here, so that nobody can put a folder or a link of their own in
// its place before the extraction uses it. False when none can be created.
bool createTempDestination(char16_t* buffer, size_t size);

// Platform seam: the system's temporary folder.
bool readTempFolder(char16_t* buffer, size_t size);

}  // namespace vek
