#pragma once

namespace vek {

// Names that the system reads as something other than a new file.

// Whether a component of `name` (relative to the destination) opens a
// device instead of a file.
bool reachesDevice(const char16_t* name);
// Whether the existing item at `path` is another item reached through its
// 8.3 alias: writing there would replace that item.
bool reachedThroughAlias(const char16_t* path);

}  // namespace vek
