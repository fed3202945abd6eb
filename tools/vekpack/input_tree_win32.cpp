/*
 * Answers questions about the input tree through Win32 calls, with paths converted to UTF-16 on
 * the way in and names to UTF-8 on the way out. readNode queries one open handle and lets
 * readReparseLink turn a file or folder into a link; the Unix mode is made up afterwards, because
 * it depends on the final kind. Owner ids are not provided here, so ownerKnown stays false and
 * ownerNames returns empty names.
 */
#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "input_tree.h"
#include "pack_error.h"
#include "system_error_text.h"
#include "wide_path.h"

namespace vek::pack {

namespace {

constexpr uint32_t kSymbolicLinkTag = 0xA000000C;
constexpr uint32_t kMountPointTag = 0xA0000003;

const wchar_t* apiName(const std::u16string& wide) { return reinterpret_cast<const wchar_t*>(wide.c_str()); }

uint64_t joinWords(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }
// A FILETIME already counts 100 ns since 1601, so joining its halves is the whole conversion.
uint64_t ticks(const FILETIME& time) { return joinWords(time.dwHighDateTime, time.dwLowDateTime); }

uint32_t readU16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t readU32(const uint8_t* p) { return readU16(p) | (readU16(p + 2) << 16); }

// Fills the link fields from the reparse data of a symbolic link or a
// junction; other reparse points (deduplication, cloud files) stay files.
void readReparseLink(HANDLE handle, NodeInfo& node) {
  static uint8_t buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD returned = 0;
  // On failure, or with less than the 16 fixed bytes, the node keeps the kind readNode gave it.
  if (!DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &returned,
                       nullptr) ||
      returned < 16) {
    return;
  }
  const uint32_t tag = readU32(buffer);
  // Names start after an 8-byte header and four 16-bit offsets and lengths, 16 bytes together; a
  // symbolic link has 4 more bytes of flags before them.
  size_t pathStart = 0;
  if (tag == kSymbolicLinkTag && returned >= 20) {
    node.linkType = RedirWindowsSymlink;
    pathStart = 20;
  } else if (tag == kMountPointTag) {
    node.linkType = RedirJunction;
    pathStart = 16;
  } else {
    return;
  }
  const size_t offset = readU16(buffer + 8);
  const size_t length = readU16(buffer + 10);
  // Offset and length count bytes. A symbolic link with offset 0 and length 8 needs 28 returned
  // bytes; with fewer, the link type is taken back and the kind is still file or folder.
  if (pathStart + offset + length > returned) {
    node.linkType = RedirNone;
    return;
  }
  std::u16string target(length / 2, u'\0');
  std::memcpy(target.data(), buffer + pathStart + offset, length / 2 * 2);
  node.kind = NodeKind::Link;
  node.linkTarget = utf8Path(target.data(), target.size());
  node.linkToFolder = (node.windowsAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

uint32_t unixModeOf(const NodeInfo& node) {
  switch (node.kind) {
    case NodeKind::Folder:
      return 040755;
    case NodeKind::Link:
      return 0120777;
    default:
      return (node.windowsAttributes & FILE_ATTRIBUTE_READONLY) ? 0100444 : 0100644;
  }
}

}  // namespace

NodeInfo readNode(const std::string& path, bool followLink) {
  const std::u16string wide = widePath(path);
  // Backup semantics are required to open a folder; the reparse flag opens the link itself instead
  // of its target.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE handle = CreateFileW(apiName(wide), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw PackError("cannot read '" + path + "': " + lastSystemErrorText());
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) {
    // Taken before CloseHandle, which may replace the thread's last error.
    const std::string reason = lastSystemErrorText();
    CloseHandle(handle);
    throw PackError("cannot read '" + path + "': " + reason);
  }
  NodeInfo node;
  node.windowsAttributes = info.dwFileAttributes;
  node.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? NodeKind::Folder : NodeKind::File;
  node.size = node.kind == NodeKind::File ? joinWords(info.nFileSizeHigh, info.nFileSizeLow) : 0;
  node.times.modified = ticks(info.ftLastWriteTime);
  node.times.created = ticks(info.ftCreationTime);
  node.times.accessed = ticks(info.ftLastAccessTime);
  node.volume = info.dwVolumeSerialNumber;
  node.fileId = joinWords(info.nFileIndexHigh, info.nFileIndexLow);
  node.linkCount = info.nNumberOfLinks;
  if (!followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) readReparseLink(handle, node);
  CloseHandle(handle);
  if (node.kind == NodeKind::Link) node.size = 0;
  node.unixMode = unixModeOf(node);
  return node;
}

std::vector<std::string> listFolder(const std::string& path) {
  // The search takes a pattern, not a folder: "in" is listed as "in\*".
  const std::u16string pattern = widePath(joinPath(path, "*"));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(apiName(pattern), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    throw PackError("cannot open the folder '" + path + "': " + lastSystemErrorText());
  }
  std::vector<std::string> names;
  do {
    const auto* name = reinterpret_cast<const char16_t*>(found.cFileName);
    const std::string utf8 = utf8Path(name, std::char_traits<char16_t>::length(name));
    if (utf8 != "." && utf8 != "..") names.push_back(utf8);
  } while (FindNextFileW(search, &found));
  // Read before FindClose can change it. A complete listing also ends with an error code,
  // ERROR_NO_MORE_FILES.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    SetLastError(error);
    throw PackError("cannot list the folder '" + path + "': " + lastSystemErrorText());
  }
  return names;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // Nothing is added after a colon: "C:" and "a" give "C:a", relative to the drive's current
  // folder, whereas "C:\a" would start at its root.
  if (last == '\\' || last == '/' || last == ':') return folder + name;
  return folder + '\\' + name;
}

std::string lastPathComponent(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && (path[end - 1] == '\\' || path[end - 1] == '/')) end--;
  // For "C:\dir\" end is 6, the separator found is at 2 and the result is "dir"; "C:\" gives an
  // empty name.
  const size_t separator = path.find_last_of("\\/:", end - 1);
  const size_t start = separator == std::string::npos ? 0 : separator + 1;
  return path.substr(start, end - start);
}

bool ownerIdsAvailable() { return false; }

void ownerNames(uint64_t, uint64_t, std::string& user, std::string& group) {
  user.clear();
  group.clear();
}

}  // namespace vek::pack
