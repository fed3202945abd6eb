/*
 * Changes directory with chdir, which is skipped when PosixName reports not ok.
 */
#include <unistd.h>

#include "console/working_directory.h"
#include "io/native_posix.h"

namespace vek {

bool enterDirectory(const char16_t* path) {
  PosixName name(path);
  return name.ok() && chdir(name.text()) == 0;
}

}  // namespace vek
