#pragma once

namespace vek {

// Platform seam: makes `path` the process's current directory.
bool enterDirectory(const char16_t* path);

}  // namespace vek
