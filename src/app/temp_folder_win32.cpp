/*
 * Implements the directory calls behind removeTempFolder with Win32, leaving the deletion to the
 * shell, without confirmation or progress display.
 */
#include <windows.h>
#include <shellapi.h>

#include "app/sfx_state.h"
#include "app/temp_folder.h"
#include "base/wide_text.h"

namespace vek {

bool readCurrentDirectory(char16_t* buffer, size_t size) {
  DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(size), reinterpret_cast<wchar_t*>(buffer));
  // When the buffer is too small the call returns the size it needs, terminator included, so a
  // result of `size` or more means failure.
  return length > 0 && length < size;
}

void enterParentDirectory() { SetCurrentDirectoryW(L".."); }

void deleteFolderTree(const char16_t* path) {
  // The shell wants a list ended by two terminators.
  wchar_t source[kPathSize + 1] = {};
  copyBounded(reinterpret_cast<char16_t*>(source), path, kPathSize);
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = source;
  operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT;
  SHFileOperationW(&operation);
}

}  // namespace vek
