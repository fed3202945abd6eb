#include <windows.h>

#include "base/windows_version.h"
#include "io/local_time.h"

namespace vek {

namespace {

constexpr uint32_t kVista = 0x0600;

uint64_t fileTimeValue(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

FILETIME toFileTime(uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

// The system's own conversions, which know the rules of the year in
// question; the older call applies today's offset to every date.
bool localToUniversal(uint64_t local, uint64_t& universal) {
  const FILETIME localTime = toFileTime(local);
  if (windowsVersion() < kVista) {
    FILETIME result;
    if (!LocalFileTimeToFileTime(&localTime, &result)) return false;
    universal = fileTimeValue(result);
    return true;
  }
  SYSTEMTIME localParts, universalParts;
  FILETIME localWhole, universalWhole;
  if (!FileTimeToSystemTime(&localTime, &localParts) ||
      !TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &universalParts) ||
      !SystemTimeToFileTime(&localParts, &localWhole) || !SystemTimeToFileTime(&universalParts, &universalWhole)) {
    return false;
  }
  universal = local + (fileTimeValue(universalWhole) - fileTimeValue(localWhole));
  return true;
}

bool universalToLocal(uint64_t universal, uint64_t& local) {
  const FILETIME universalTime = toFileTime(universal);
  if (windowsVersion() < kVista) {
    FILETIME result;
    if (!FileTimeToLocalFileTime(&universalTime, &result)) return false;
    local = fileTimeValue(result);
    return true;
  }
  SYSTEMTIME universalParts, localParts;
  FILETIME universalWhole, localWhole;
  if (!FileTimeToSystemTime(&universalTime, &universalParts) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universalParts, &localParts) ||
      !SystemTimeToFileTime(&universalParts, &universalWhole) || !SystemTimeToFileTime(&localParts, &localWhole)) {
    return false;
  }
  local = universal + (fileTimeValue(localWhole) - fileTimeValue(universalWhole));
  return true;
}

}  // namespace

TimeStamp fromLocalParts(const LocalTimeParts& parts) {
  if (!isValidDate(parts)) return TimeStamp();
  SYSTEMTIME system = {};
  system.wYear = parts.year;
  system.wMonth = parts.month;
  system.wDay = parts.day;
  system.wHour = parts.hour;
  system.wMinute = parts.minute;
  system.wSecond = parts.second;
  FILETIME whole;
  if (!SystemTimeToFileTime(&system, &whole)) return TimeStamp();
  uint64_t universal;
  if (!localToUniversal(fileTimeValue(whole) + parts.remainder, universal)) return TimeStamp();
  TimeStamp time;
  time.setWindows(universal);
  return time;
}

LocalTimeParts toLocalParts(TimeStamp time) {
  LocalTimeParts parts;
  uint64_t local;
  if (!universalToLocal(time.value(), local)) return parts;
  const FILETIME localTime = toFileTime(local);
  SYSTEMTIME system;
  if (!FileTimeToSystemTime(&localTime, &system)) return parts;
  system.wMilliseconds = 0;
  FILETIME whole;
  if (!SystemTimeToFileTime(&system, &whole)) return parts;
  parts.year = system.wYear;
  parts.month = system.wMonth;
  parts.day = system.wDay;
  parts.hour = system.wHour;
  parts.minute = system.wMinute;
  parts.second = system.wSecond;
  parts.remainder = static_cast<uint32_t>(local - fileTimeValue(whole));
  return parts;
}

}  // namespace vek
