#pragma once
#include <cstdint>

namespace vek::pack {

// The smallest power-of-two dictionary, not below 128 KiB and not above
// `limit`, that holds `size` bytes: a small file asks little of the reader.
uint64_t dictionaryFor(uint64_t size, uint64_t limit);

}  // namespace vek::pack
