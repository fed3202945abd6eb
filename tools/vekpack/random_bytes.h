#pragma once
#include <cstddef>
#include <cstdint>

namespace vek::pack {

// Fills `buffer` from the system's random source, for salts and IVs.
// Throws PackError when the source fails: an archive must never be
// encrypted with predictable values.
void fillRandom(uint8_t* buffer, size_t length);

}  // namespace vek::pack
