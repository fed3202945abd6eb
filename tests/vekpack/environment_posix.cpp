/*
 * Wraps POSIX setenv and unsetenv; the argument 1 replaces a value already set.
 */
#include <cstdlib>

#include "environment.h"

namespace vek {

void setEnvironment(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace vek
