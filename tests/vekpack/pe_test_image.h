#pragma once
#include <cstddef>
#include <string>

namespace vek {

// A Windows program as small as signing tools take it: headers only, no
// sections, in the 32-bit (PE32) or 64-bit (PE32+) layout, 512 bytes.
std::string minimalPeImage(bool pe32Plus);

// Where the tests expect the fields of minimalPeImage: the image checksum,
// and the Certificate Table entry of each layout.
inline constexpr size_t kTestChecksumOffset = 64 + 24 + 64;
inline constexpr size_t kTestDirectoryOffset32 = 64 + 24 + 96 + 4 * 8;
inline constexpr size_t kTestDirectoryOffset64 = 64 + 24 + 112 + 4 * 8;

void putLittle32(std::string& bytes, size_t at, uint32_t value);
uint32_t getLittle32(const std::string& bytes, size_t at);

}  // namespace vek
