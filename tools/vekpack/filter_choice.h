#pragma once
#include <cstddef>
#include <cstdint>

#include "compress/stream_compressor.h"
#include "pack_options.h"

namespace vek::pack {

// The filter for one file, from the option and the file's first bytes; its
// blocks are sized for a reader whose window is `dictionary` bytes.
FilterPlan chooseFilter(const FilterOption& option, const uint8_t* head, size_t headSize, uint64_t dictionary);

// Bytes per filtered block for a reader whose window is `dictionary` bytes:
// a quarter of its window at most and `largest`, a multiple of `unit`.
uint32_t filterBlockSize(uint64_t dictionary, uint32_t unit, uint32_t largest);

}  // namespace vek::pack
