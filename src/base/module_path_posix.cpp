/*
 * Resolves /proc/self/exe and decodes the result; readlink writes no terminator, so one byte is
 * reserved for it.
 */
#include "base/module_path.h"

#include <unistd.h>

#include "base/utf8.h"

namespace vek {

void readModulePath(char16_t* buffer, size_t size) {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length < 0) length = 0;
  path[length] = 0;
  utf8Decode(path, buffer, size);
}

}  // namespace vek
