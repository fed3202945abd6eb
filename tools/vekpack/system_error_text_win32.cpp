#include <windows.h>

#include "system_error_text.h"
#include "wide_path.h"

namespace vek::pack {

std::string lastSystemErrorText() {
  const DWORD error = GetLastError();
  wchar_t text[512];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                text, sizeof text / sizeof text[0], nullptr);
  // The system's texts end in a line break, sometimes after a full stop.
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L'.' ||
                        text[length - 1] == L' ')) {
    length--;
  }
  if (length == 0) return "system error " + std::to_string(error);
  return utf8Path(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace vek::pack
