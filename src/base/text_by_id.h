#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The string-table text of `id`, or the empty text when the table has no
// entry for it. The result is the next of eight rotating buffers of 512
// characters: it stays valid until eight further calls.
const char16_t* textById(uint32_t id);

// Translates a string-table text in place (`buffer` holds `size`
// characters). The translation table lives above this layer; it installs
// itself here when it is loaded. Null restores the untranslated texts.
using StringTranslator = void (*)(char16_t* buffer, size_t size);
void setStringTranslator(StringTranslator translator);

}  // namespace vek
