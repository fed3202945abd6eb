#include <windows.h>

#include "local_time.h"

namespace vek::pack {

namespace {

FILETIME fileTimeOf(uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

bool valueOf(const SYSTEMTIME& parts, uint64_t& value) {
  FILETIME time;
  if (!SystemTimeToFileTime(&parts, &time)) return false;
  value = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return true;
}

}  // namespace

// The zone's rule for the date itself applies (not today's offset): convert
// the whole-second parts and carry the difference over to the exact value.
bool toLocalParts(uint64_t time, LocalTimeParts& parts) {
  const FILETIME utc = fileTimeOf(time);
  SYSTEMTIME utcParts;
  SYSTEMTIME localParts;
  if (!FileTimeToSystemTime(&utc, &utcParts)) return false;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &localParts)) return false;
  uint64_t utcValue = 0;
  uint64_t localValue = 0;
  if (!valueOf(utcParts, utcValue) || !valueOf(localParts, localValue)) return false;
  const uint64_t local = time + (localValue - utcValue);

  const FILETIME localTime = fileTimeOf(local);
  SYSTEMTIME whole;
  if (!FileTimeToSystemTime(&localTime, &whole)) return false;
  whole.wMilliseconds = 0;
  uint64_t wholeValue = 0;
  if (!valueOf(whole, wholeValue)) return false;
  parts.year = whole.wYear;
  parts.month = whole.wMonth;
  parts.day = whole.wDay;
  parts.hour = whole.wHour;
  parts.minute = whole.wMinute;
  parts.second = whole.wSecond;
  parts.remainder = static_cast<uint32_t>(local - wholeValue);
  return true;
}

}  // namespace vek::pack
