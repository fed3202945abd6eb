/*
 * Asks the system for its temporary folder and fails when the path does not fit.
 */
#include <windows.h>

#include "script/temp_destination.h"

namespace vek {

bool readTempFolder(char16_t* buffer, size_t size) {
  const DWORD length = GetTempPathW(static_cast<DWORD>(size), reinterpret_cast<wchar_t*>(buffer));
  return length != 0 && length < size;
}

}  // namespace vek
