#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Platform seam of textById: copies the string-table text of `id` into
// `buffer` (cut to size - 1 characters, always terminated), or the empty text
// when the table has no entry for it.
void loadStringTableText(uint32_t id, char16_t* buffer, size_t size);

// The table of the non-Windows build, generated from
// src/ui/resources/strings.txt: the text of `id`, or null.
const char16_t* stringTableText(uint32_t id);

}  // namespace vek
