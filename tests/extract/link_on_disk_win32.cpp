/*
 * Reads links, streams, owners and short names straight from the Win32 API, so tests can compare
 * the disk with what extraction should have left. The reading functions turn a failure into an
 * empty string, and plantLink confirms its result through linkOnDisk.
 */
#include <windows.h>
#include <winioctl.h>
#include <sddl.h>

#include <fstream>
#include <sstream>

#include <algorithm>

#include "link_on_disk.h"

namespace vek {

namespace fs = std::filesystem;

bool linkOnDisk(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The substitute name of the reparse data: what the link was made with.
std::string linkTargetOnDisk(const fs::path& path) {
  // Opening the reparse point itself keeps the target from being followed; backup semantics are
  // needed to open a folder.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "";
  static BYTE buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD returned = 0;
  const bool read = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &returned,
                                    nullptr) != FALSE;
  CloseHandle(handle);
  if (!read || returned < 20) return "";
  const DWORD tag = *reinterpret_cast<DWORD*>(buffer);
  // Symbolic link data has a 4-byte flags field before the names, which a junction lacks, so the
  // names start at 20 instead of 16.
  const size_t start = tag == IO_REPARSE_TAG_SYMLINK ? 20 : 16;
  const size_t offset = *reinterpret_cast<WORD*>(buffer + 8);
  const size_t length = *reinterpret_cast<WORD*>(buffer + 10);
  // Offset and length are in bytes, counted from the start of the names; a name that runs past the
  // returned data is refused.
  if (start + offset + length > returned) return "";
  std::wstring target(reinterpret_cast<wchar_t*>(buffer + start + offset), length / 2);
  std::string text = fs::path(target).string();
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

bool plantLink(const fs::path& link, const fs::path& target) {
  const DWORD flags = fs::is_directory(target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  // Some systems answer yes and make nothing.
  return CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != FALSE && linkOnDisk(link);
}

std::string readStream(const fs::path& path, const std::string& name) {
  std::ifstream in(fs::path(path.wstring() + L":" + fs::path(name).wstring()), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void removeStream(const fs::path& path, const std::string& name) {
  DeleteFileW((path.wstring() + L":" + fs::path(name).wstring()).c_str());
}

std::string shortNameOf(const fs::path& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
  // A buffer that is too small yields the needed size, not 0, so both results count as failure.
  if (length == 0 || length >= MAX_PATH) return "";
  return fs::path(buffer).filename().string();
}

std::string ownerOf(const fs::path& path) {
  static BYTE buffer[4096];
  DWORD needed = 0;
  if (!GetFileSecurityW(path.c_str(), OWNER_SECURITY_INFORMATION, buffer, sizeof buffer, &needed)) return "";
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorOwner(buffer, &owner, &defaulted) || owner == nullptr) return "";
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(owner, &text)) return "";
  const std::string sid = fs::path(text).string();
  // The system allocated the text; `sid` already holds a copy. The owner pointer leads into
  // `buffer` and is not freed.
  LocalFree(text);
  return sid;
}

}  // namespace vek
