#pragma once
#include <string>

namespace vek::pack {

// Conversions at the Windows API boundary: the writer keeps paths in UTF-8,
// the system takes and gives UTF-16. Invalid UTF-8 throws PackError.
std::u16string widePath(const std::string& utf8);
std::string utf8Path(const char16_t* wide, size_t length);

}  // namespace vek::pack
