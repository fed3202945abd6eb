#pragma once
#include <cstddef>
#include <cstdint>

#include "compress/stream_compressor29.h"
#include "pack_options.h"

namespace vek::pack {

// The older method's filter for one file, from the option and the file's
// first bytes: automatically E8E9 for x86 programs, Itanium for IA-64
// programs, audio for PCM sound and RGB or delta for uncompressed bitmaps,
// with blocks from the sound or pixel data on; the last three only where a
// trial on the first bytes shows they pay for their cost to the decoder.
// Blocks are sized for a reader whose window is `dictionary` bytes.
FilterPlan29 chooseFilter29(const FilterOption& option, const uint8_t* head, size_t headSize, uint64_t dictionary);

}  // namespace vek::pack
