#pragma once
#include <cstddef>

namespace vek {

// Full path of the running program; empty when it cannot be found. Start-up
// publishes it, and the translation block is looked for beside it.
void readModulePath(char16_t* buffer, size_t size);

}  // namespace vek
