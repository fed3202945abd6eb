#pragma once
#include <cstddef>

namespace vek {

// The six comma-separated fields of a script value, each at most 4095
// characters.
struct ScriptFields {
  static constexpr size_t kCount = 6;
  static constexpr size_t kSize = 4096;
  char16_t field[kCount][kSize];
};

// Splits `value` into fields 0 to 5: unquoted commas end a field (and the
// blanks after them are skipped), double quotes with a partner enclose a
// stretch, two quotes give one (an empty stretch at a field's start before
// a comma or the end).
void splitFields(const char16_t* value, ScriptFields& fields);

}  // namespace vek
