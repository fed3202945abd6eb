#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Whether a link at `entryName` (relative to the destination) to `target`
// resolves inside the destination, judged from the names alone: neither
// may be rooted or name a drive, and the target's `..` components may not
// climb above the destination. A `..` after an ordinary component is
// refused as well: that component may itself be a link, and then `..`
// climbs from wherever it points.
bool linkTargetStaysInside(const char16_t* entryName, const char16_t* target);

// The name a reparse point shows for `target`: without the \??\ prefix of
// a system path, and a \??\UNC\ share written as \\server\share.
const char16_t* reparsePrintName(const char16_t* target, char16_t* buffer, size_t size);

// Reparse data for a symbolic link (`junction` false) or a junction, as
// the system takes it: the bytes to pass, 0 when it does not fit `size`.
size_t buildReparseData(bool junction, const char16_t* target, const char16_t* printName, uint8_t* data,
                        size_t size);

// The reparse buffer the module allocates; targets that do not fit are
// not linked.
inline constexpr size_t kReparseBufferSize = 5144;

}  // namespace vek
