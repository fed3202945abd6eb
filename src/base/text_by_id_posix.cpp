/*
 * Serves textById from the generated table through a bounded copy.
 */
#include "base/string_table.h"
#include "base/wide_text.h"

namespace vek {

void loadStringTableText(uint32_t id, char16_t* buffer, size_t size) {
  copyBounded(buffer, stringTableText(id), size);
}

}  // namespace vek
