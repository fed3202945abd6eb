#pragma once

namespace vek {

// The relative path under which an archived name is extracted: drives,
// shares, leading separators and parent references are dropped so that the
// result, appended to a destination folder, never leaves it. Returns the
// position of the result within the name; when a buffer (kPathSize
// characters) is given, the result is also copied there, at most
// kPathSize - 1 characters, and a cut never leaves a dots-only last component.
const char16_t* toSafeRelativePath(const char16_t* name, char16_t* buffer = nullptr);

}  // namespace vek
