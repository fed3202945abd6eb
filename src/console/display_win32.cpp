/*
 * Supplies the Windows display separator and lets the system convert file times to local calendar
 * time.
 */
#include <windows.h>

#include "console/display.h"

namespace vek {

const char16_t kDisplaySeparator = u'\\';

bool toLocalCalendar(TimeStamp time, CalendarTime* calendar) {
  FILETIME utc;
  // FILETIME holds the 64-bit value as two halves; this cast keeps the low 32 bits.
  utc.dwLowDateTime = static_cast<DWORD>(time.value());
  utc.dwHighDateTime = static_cast<DWORD>(time.value() >> 32);
  FILETIME local;
  SYSTEMTIME parts;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &parts)) return false;
  *calendar = {parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute};
  return true;
}

}  // namespace vek
