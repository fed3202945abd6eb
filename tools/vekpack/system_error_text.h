#pragma once
#include <string>

namespace vek::pack {

// The system's text for the calling thread's last error (errno, or
// GetLastError on Windows), on one line.
std::string lastSystemErrorText();

}  // namespace vek::pack
