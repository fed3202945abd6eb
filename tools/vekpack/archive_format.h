#pragma once
#include <cstddef>
#include <cstdint>

#include "format/header_format50.h"

namespace vek::pack {

// What the writer adds to the format definitions it shares with the module
// (format/header_format50.h). The signature lives here and not in src/: the
// module searches its own file for it and must never carry it.

// "Vek!" 0x1A 0x07, then the format version 0x01 and a zero byte.
inline constexpr uint8_t kArchiveSignature[8] = {'V', 'e', 'k', '!', 0x1A, 0x07, 0x01, 0x00};
inline constexpr size_t kSignatureSize = sizeof(kArchiveSignature);

// Windows file attributes written for Windows hosts.
enum WindowsAttribute : uint32_t {
  AttributeReadOnly = 0x01,
  AttributeDirectory = 0x10,
  AttributeArchive = 0x20,
};

// Readers keep names and link targets in 2048 UTF-16 units with the
// terminator and cut longer ones; the writer refuses them. So many units
// never take the UTF-8 bytes that readers also allow.
inline constexpr size_t kMaxNameUnits = 2047;
static_assert(kMaxNameUnits * 3 <= kMaxNameBytes);

}  // namespace vek::pack
