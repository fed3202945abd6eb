/*
 * Turns local clock parts into 100 ns units since 1601 in two system calls, first to UTC parts and
 * then to a file time; if either fails the result is 0.
 */
#include <windows.h>

#include "local_time_inverse.h"

namespace vek {

namespace {

bool valueOf(const SYSTEMTIME& parts, uint64_t& value) {
  FILETIME time;
  if (!SystemTimeToFileTime(&parts, &time)) return false;
  value = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return true;
}

}  // namespace

uint64_t utcFromLocal(const LocalClock& clock) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(clock.year);
  local.wMonth = static_cast<WORD>(clock.month);
  local.wDay = static_cast<WORD>(clock.day);
  local.wHour = static_cast<WORD>(clock.hour);
  local.wMinute = static_cast<WORD>(clock.minute);
  local.wSecond = static_cast<WORD>(clock.second);
  SYSTEMTIME utc;
  uint64_t utcValue = 0;
  // The null zone means the system's current one, and valueOf runs only once utc is filled.
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !valueOf(utc, utcValue)) return 0;
  return utcValue + clock.remainder;
}

}  // namespace vek
