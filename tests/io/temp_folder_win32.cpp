#include <windows.h>

#include "temp_folder.h"

namespace vek {

namespace {

// Through the \\?\ form, which reaches names that end in a dot or run past
// 260 characters, as the tests make them.
void removeLong(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeLong(child);
      } else {
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &data));
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

void removeTree(const std::u16string& folder) {
  removeLong(L"\\\\?\\" + std::wstring(folder.begin(), folder.end()));
}

}  // namespace vek
