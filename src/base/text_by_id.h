#pragma once
#include <cstdint>

namespace vek {

// The string-table text of `id`, or the empty text when the table has no
// entry for it. The result is the next of eight rotating buffers of 512
// characters: it stays valid until eight further calls.
const char16_t* textById(uint32_t id);

}  // namespace vek
