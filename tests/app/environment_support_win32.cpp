/*
 * Reads and removes environment variables for the tests.
 */
#include <windows.h>

#include "app_fixture.h"

namespace vek {

bool readEnvironment(const char16_t* name, std::u16string& value) {
  wchar_t buffer[16384];
  // An empty variable also gives length 0, so the error is cleared first to tell it from a missing
  // one.
  SetLastError(0);
  DWORD length = GetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(name), buffer, 16384);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
  value.assign(reinterpret_cast<const char16_t*>(buffer), length);
  return true;
}

void unsetEnvironment(const char16_t* name) {
  SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(name), nullptr);
}

}  // namespace vek
