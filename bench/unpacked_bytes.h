#pragma once
#include <cstdint>

namespace vek {

// The sum of the stated unpacked sizes of the file entries in the archive
// `name`, from a walk over its headers; -1 when it cannot be read or an
// entry's size is unknown. Messages go to the installed user interface.
int64_t unpackedBytes(const char16_t* name);

}  // namespace vek
