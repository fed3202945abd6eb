/*
 * Forwards each service to a single Win32 call; text is only cast, not converted, because wchar_t
 * and char16_t are both 16-bit UTF-16 units here.
 */
#include "app/process_services.h"

#include <windows.h>

namespace vek {

namespace {
const wchar_t* wide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
}  // namespace

void setEnvironmentVariable(const char16_t* name, const char16_t* value) {
  SetEnvironmentVariableW(wide(name), wide(value));
}

LocalTime readLocalTime() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

void sleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace vek
