#pragma once
#include <gtest/gtest.h>

#include <string>

namespace vek {

// Wide text for failure messages and traces, which take narrow text only.
inline std::string show(const std::u16string& s) { return testing::PrintToString(s); }
inline std::string show(const char16_t* s) { return s == nullptr ? "(null)" : show(std::u16string(s)); }

}  // namespace vek
