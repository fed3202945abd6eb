// Links, security descriptors and streams through the Windows calls.
#include <windows.h>
#include <winioctl.h>

#include "extract/link_system.h"
#include "extract/link_target.h"
#include "io/native_win32.h"

namespace vek {

namespace {

// Each privilege is asked for once per process, before any thread exists.
struct Privileges {
  bool linkTried = false;
  bool securityTried = false;
  // Decides whether `setSecurityDescriptor` asks for the SACL too: without the privilege the
  // system would refuse the whole call, owner and DACL included.
  bool saclAllowed = false;
};
Privileges privileges;

// A privilege the account does not hold is not granted, though the call
// succeeds: only a clear last error means it is enabled.
bool enablePrivilege(const wchar_t* name) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return false;
  TOKEN_PRIVILEGES wanted = {};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool enabled = false;
  if (LookupPrivilegeValueW(nullptr, name, &wanted.Privileges[0].Luid) &&
      AdjustTokenPrivileges(token, FALSE, &wanted, sizeof wanted, nullptr, nullptr)) {
    enabled = GetLastError() == ERROR_SUCCESS;
  }
  CloseHandle(token);
  return enabled;
}

// `times` holds modified, created, accessed, while SetFileTime takes created, accessed, modified.
// A null pointer leaves that time of the file as it is.
void setTimes(HANDLE handle, const TimeStamp times[3]) {
  const FILETIME modified = fileTimeOf(times[0]);
  const FILETIME created = fileTimeOf(times[1]);
  const FILETIME accessed = fileTimeOf(times[2]);
  SetFileTime(handle, times[1].isSet() ? &created : nullptr, times[2].isSet() ? &accessed : nullptr,
              times[0].isSet() ? &modified : nullptr);
}

// Fails when something already has the name, for a folder as for a file (CREATE_NEW). So whatever
// `removePlaceholder` deletes later was made here and is not a file of the user's.
bool createPlaceholder(const char16_t* path, bool folder) {
  if (folder) {
    return withLongForm(path, FALSE, [](const wchar_t* n) { return CreateDirectoryW(n, nullptr); }) != FALSE;
  }
  const HANDLE file = withLongForm(path, INVALID_HANDLE_VALUE, [](const wchar_t* n) {
    return CreateFileW(n, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  });
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

void removePlaceholder(const char16_t* path, bool folder) {
  if (folder) {
    withLongForm(path, FALSE, RemoveDirectoryW);
  } else {
    withLongForm(path, FALSE, DeleteFileW);
  }
}

// The sizes inside a self-relative descriptor must stay inside its data:
// the system reads them as they come.
bool fitsAt(const uint8_t* data, size_t size, size_t offsetField, bool isSid) {
  // Little-endian. The top byte is widened to unsigned before the shift, as 24 places could
  // otherwise reach the sign bit of an int.
  const uint32_t offset = data[offsetField] | data[offsetField + 1] << 8 | data[offsetField + 2] << 16 |
                          static_cast<uint32_t>(data[offsetField + 3]) << 24;
  // Offset 0 means that the descriptor does not have this part.
  if (offset == 0) return true;
  // The fixed header takes 20 bytes, so no part may start inside it. The caller has checked `size`
  // to be at least 20, so `size - 8` cannot wrap; 8 bytes must remain for the length fields read
  // next.
  if (offset < 20 || offset > size - 8) return false;
  // A SID is 8 bytes and 4 for each subauthority, counted in its second byte; an ACL has its own
  // size in bytes 2 and 3. A SID with 2 subauthorities at offset 20 takes 16 bytes and needs a
  // `size` of 36 or more.
  const size_t length = isSid ? 8 + 4 * static_cast<size_t>(data[offset + 1]) : (data[offset + 2] | data[offset + 3] << 8);
  return length >= 8 && length <= size - offset;
}

bool wellFormedDescriptor(const uint8_t* data, size_t size) {
  if (size < 20 || data[0] != SECURITY_DESCRIPTOR_REVISION) return false;
  const uint16_t control = static_cast<uint16_t>(data[2] | data[3] << 8);
  if ((control & SE_SELF_RELATIVE) == 0) return false;
  // The offset fields in order: owner, group, SACL, DACL. They are checked before the system calls
  // below, which get no data size and would follow the offsets beyond the buffer.
  if (!fitsAt(data, size, 4, true) || !fitsAt(data, size, 8, true) || !fitsAt(data, size, 12, false) ||
      !fitsAt(data, size, 16, false)) {
    return false;
  }
  PSECURITY_DESCRIPTOR descriptor = const_cast<uint8_t*>(data);
  return IsValidSecurityDescriptor(descriptor) && GetSecurityDescriptorLength(descriptor) <= size;
}

}  // namespace

// Builds the reparse data, makes an empty file or folder, and turns that into the link. A failure
// after the placeholder is made removes it again, so no empty file or folder is left under the
// link's name.
LinkOutcome makeSymbolicLink(const char16_t* path, int32_t redirType, bool toFolder, const char16_t* target,
                             const TimeStamp times[3]) {
  if (!privileges.linkTried) {
    // Set before the attempt, so that a refusal is not tried again for every link. The results are
    // not needed: a missing privilege shows up as an error when the link is made.
    privileges.linkTried = true;
    enablePrivilege(L"SeRestorePrivilege");
    enablePrivilege(L"SeCreateSymbolicLinkPrivilege");
  }
  if (redirType < 1 || redirType > 3) return LinkOutcome::Failed;
  // Shared by all calls, so two threads must not make links at the same time.
  static uint8_t data[kReparseBufferSize];
  char16_t printBuffer[kPathSize];
  const char16_t* printName = reparsePrintName(target, printBuffer, kPathSize);
  // Built before the disk is touched: a target too long for the buffer fails with nothing to
  // remove.
  const size_t size = buildReparseData(redirType == 3, target, printName, data, sizeof data);
  if (size == 0 || !createPlaceholder(path, toFolder)) return LinkOutcome::Failed;

  const HANDLE handle = withLongForm(path, INVALID_HANDLE_VALUE, [](const wchar_t* n) {
    // Backup semantics are needed to open a folder at all; the reparse flag opens the name itself
    // instead of following it.
    return CreateFileW(n, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) {
    removePlaceholder(path, toFolder);
    return LinkOutcome::Failed;
  }
  DWORD returned = 0;
  if (DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, data, static_cast<DWORD>(size), nullptr, 0, &returned,
                      nullptr)) {
    // Set through the handle that is still open on the link, so the times go to the link and not
    // to its target.
    setTimes(handle, times);
    CloseHandle(handle);
    return LinkOutcome::Made;
  }
  // Read first, since the calls after it may replace the last error.
  const DWORD error = GetLastError();
  // The handle shares nothing, so the placeholder cannot be deleted until it is closed.
  CloseHandle(handle);
  removePlaceholder(path, toFolder);
  return error == ERROR_PRIVILEGE_NOT_HELD ? LinkOutcome::NeedsPrivilege : LinkOutcome::Failed;
}

bool makeHardLink(const char16_t* path, const char16_t* target) {
  // The names are tried as given; when that fails, both are turned into their long form and tried
  // once more.
  if (CreateHardLinkW(asWide(path), asWide(target), nullptr)) return true;
  char16_t longPath[kPathSize];
  char16_t longTarget[kPathSize];
  if (!makeLongPath(path, longPath, kPathSize) || !makeLongPath(target, longTarget, kPathSize)) return false;
  return CreateHardLinkW(asWide(longPath), asWide(longTarget), nullptr) != FALSE;
}

bool setSecurityDescriptor(const char16_t* path, const uint8_t* data, size_t size) {
  if (!privileges.securityTried) {
    privileges.securityTried = true;
    privileges.saclAllowed = enablePrivilege(L"SeSecurityPrivilege");
    enablePrivilege(L"SeRestorePrivilege");
  }
  if (!wellFormedDescriptor(data, size)) return false;
  SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  if (privileges.saclAllowed) parts |= SACL_SECURITY_INFORMATION;
  PSECURITY_DESCRIPTOR descriptor = const_cast<uint8_t*>(data);
  return withLongForm(path, FALSE, [&](const wchar_t* n) { return SetFileSecurityW(n, parts, descriptor); }) !=
         FALSE;
}

bool systemHasStreams() { return true; }

}  // namespace vek
