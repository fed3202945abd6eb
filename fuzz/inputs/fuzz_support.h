#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// What the fuzz targets share: a user interface that shows and asks nothing,
// and a scratch file that holds the current input for readers that want a
// file name.

// Installs the silent interface once per process.
void installSilentInterface();

// Writes `size` bytes to this process's scratch file and returns its name.
// The file sits alone in a folder of its own, so that nothing a reader
// derives from the name (another volume, say) can reach other files.
const char16_t* writeScratchFile(const uint8_t* data, size_t size);

// The input as UTF-16LE text (an odd last byte dropped), for the parsers of
// wide text; any code unit, surrogates and zeros included, can appear.
std::u16string wideInput(const uint8_t* data, size_t size);

}  // namespace vek
