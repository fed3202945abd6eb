#pragma once
#include <cstddef>

namespace vek {

// The process's current directory, with `\` separators. False when it
// cannot be read or needs size characters or more.
bool currentDirectory(char16_t* buffer, size_t size);

// The `\\?\` form of a name (drive, share, or relative to the current
// directory; `..` is not resolved). False for an empty name or when the
// result needs size characters or more. The file layer retries a failed
// call with this form, so that names past the classic length limit and
// names ending in a dot or space still work.
bool makeLongPath(const char16_t* name, char16_t* buffer, size_t size);

// The absolute form of a name: the current directory joined where needed,
// `.` and `..` resolved, separators written as `\`. An empty name gives an
// empty buffer; a name that cannot be resolved is copied unchanged. The
// buffer may be the name itself.
void fullPathName(const char16_t* name, char16_t* buffer, size_t size);

}  // namespace vek
