/*
 * Lets the tests read and remove environment variables by UTF-16 name, converting to and from
 * UTF-8. A variable with an empty value counts as set.
 */
#include <stdlib.h>

#include "app_fixture.h"
#include "base/utf8.h"

namespace vek {

bool readEnvironment(const char16_t* name, std::u16string& value) {
  char narrow[256];
  utf8Encode(name, narrow, sizeof narrow);
  const char* found = getenv(narrow);
  if (!found) return false;
  char16_t wide[16384];
  utf8Decode(found, wide, 16384);
  value = wide;
  return true;
}

void unsetEnvironment(const char16_t* name) {
  char narrow[256];
  utf8Encode(name, narrow, sizeof narrow);
  unsetenv(narrow);
}

}  // namespace vek
