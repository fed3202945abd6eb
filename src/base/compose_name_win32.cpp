#include "base/archived_name.h"

#include <windows.h>

#include "base/path_names.h"
#include "base/wide_text.h"
#include "base/windows_version.h"

namespace vek {

void composeName(char16_t* s, size_t size) {
  // Older systems compose poorly; their names stay as stored.
  if (windowsVersion() < 0x0600) return;
  wchar_t composed[kPathSize];
  if (FoldStringW(MAP_PRECOMPOSED, reinterpret_cast<const wchar_t*>(s), -1, composed,
                  kPathSize) == 0) {
    return;
  }
  copyBounded(s, reinterpret_cast<const char16_t*>(composed), size);
}

}  // namespace vek
