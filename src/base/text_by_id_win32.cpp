#include <windows.h>

#include "base/string_table.h"

namespace vek {

void loadStringTableText(uint32_t id, char16_t* buffer, size_t size) {
  // String ids are 16 bits; LoadStringW would use the low word of a larger
  // id and find the text of another one.
  int length = 0;
  if (id <= 0xFFFF) {
    length = LoadStringW(GetModuleHandleW(nullptr), id,
                         reinterpret_cast<wchar_t*>(buffer), static_cast<int>(size));
  }
  if (length <= 0) buffer[0] = 0;
}

}  // namespace vek
