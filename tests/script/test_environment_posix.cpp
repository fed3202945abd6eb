/*
 * Sets or removes a variable through the C library, after turning its name and value from UTF-16
 * into UTF-8.
 */
#include <stdlib.h>

#include "base/utf8.h"
#include "test_environment.h"

namespace vek {

const char16_t kTempFolderVariable[] = u"TMPDIR";

void setTestVariable(const char16_t* name, const char16_t* value) {
  char narrowName[256];
  utf8Encode(name, narrowName, sizeof narrowName);
  if (value == nullptr) {
    unsetenv(narrowName);
    return;
  }
  static char narrowValue[4 * 8192];
  utf8Encode(value, narrowValue, sizeof narrowValue);
  // setenv copies the string, so the next call can reuse the static buffer.
  setenv(narrowName, narrowValue, 1);
}

}  // namespace vek
