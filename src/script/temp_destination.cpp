#include "script/temp_destination.h"

#include "base/format_text.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

namespace {

// Enough tries for every leftover of earlier runs; beyond them something
// else is wrong with the temporary folder.
constexpr int kMaxTries = 10000;

}  // namespace

bool createTempDestination(char16_t* buffer, size_t size) {
  char16_t folder[kPathSize];
  if (!readTempFolder(folder, kPathSize) || folder[0] == 0) return false;
  addTrailingSeparator(folder, kPathSize);
  for (int n = 0; n < kMaxTries; ++n) {
    char16_t name[kPathSize];
    formatText(name, kPathSize, u"%sVekSFX%d", folder, n);
    if (exists(name)) continue;
    if (createDirectory(name, false, 0) == DirectoryCreated) {
      copyBounded(buffer, name, size);
      return true;
    }
    // Taken meanwhile: try the next; not creatable at all: give up.
    if (!exists(name)) return false;
  }
  return false;
}

}  // namespace vek
