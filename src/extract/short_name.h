#pragma once

namespace vek {

// When `path` names an existing file only through the 8.3 alias of a file
// with another long name, gives that file a new alias so that `path` is
// free. False when there was no such collision or it could not be solved.
bool freeShortNameCollision(const char16_t* path);

}  // namespace vek
