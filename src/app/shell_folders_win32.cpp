/*
 * Turns a folder number into a path by way of a shell item list, which the caller owns and frees
 * even when it has no path.
 */
#include "app/shell_folders_win32.h"

#include <windows.h>
#include <shlobj.h>

#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

void readShellFolder(int folderId, char16_t* buffer) {
  buffer[0] = 0;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, folderId, &list)) || list == nullptr) return;
  wchar_t path[MAX_PATH];
  if (SHGetPathFromIDListW(list, path)) copyBounded(buffer, reinterpret_cast<char16_t*>(path), kPathSize);
  CoTaskMemFree(list);
}

}  // namespace vek
