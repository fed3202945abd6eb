#pragma once
#include <cstdint>

namespace vek {

// The console front-end's whole run; returns the process exit code.
uint32_t runConsole(const char16_t* commandLine);

}  // namespace vek
