/*
 * Passes name and value straight to the Windows call, which removes the variable when the value is
 * null.
 */
#include <windows.h>

#include "test_environment.h"

namespace vek {

const char16_t kTempFolderVariable[] = u"TMP";

void setTestVariable(const char16_t* name, const char16_t* value) {
  SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(name),
                          reinterpret_cast<const wchar_t*>(value));
}

}  // namespace vek
