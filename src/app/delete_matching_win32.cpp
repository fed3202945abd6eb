/*
 * Maps the two platform calls of Delete to the Windows API.
 */
#include <windows.h>

#include "app/delete_matching.h"

namespace vek {

namespace {

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

bool moveFile(const char16_t* from, const char16_t* to) { return MoveFileW(wide(from), wide(to)) != 0; }

// With this flag a null target means delete, not rename.
void deleteAtRestart(const char16_t* name) { MoveFileExW(wide(name), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT); }

}  // namespace vek
