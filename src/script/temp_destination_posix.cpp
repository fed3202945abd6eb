/*
 * Takes the folder from TMPDIR, or /tmp when that is unset or empty.
 */
#include <cstdlib>

#include "base/utf8.h"
#include "script/temp_destination.h"

namespace vek {

bool readTempFolder(char16_t* buffer, size_t size) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == 0) folder = "/tmp";
  return utf8Decode(folder, buffer, size);
}

}  // namespace vek
