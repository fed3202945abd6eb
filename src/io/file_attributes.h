#pragma once
#include <cstdint>

namespace vek {

// File attribute bits as Windows defines them. They are the layer's portable
// representation: the POSIX side maps its modes onto the few that have a
// meaning there (read-only, hidden, directory, reparse point).
inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrSystem = 0x04;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;
inline constexpr uint32_t kAttrNormal = 0x80;
inline constexpr uint32_t kAttrReparsePoint = 0x400;

// What getAttributes yields for a name that does not exist.
inline constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;

}  // namespace vek
