#pragma once
#include <cstddef>

namespace vek {

// Rewrites `name` (a buffer of `size` characters) to the name of the next
// volume of its set: name.part1.vek -> name.part2.vek in the numbered
// scheme, name.vek -> name.v00 -> name.v01 in the extension scheme. The
// extensions "exe" and "sfx" become "vek" first, so that the self-extracting
// first volume leads to the archive volumes. A numbered name whose file name
// holds no digit is left as it is.
void nextVolumeName(char16_t* name, size_t size, bool extensionScheme);

}  // namespace vek
