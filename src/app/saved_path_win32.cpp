/*
 * Keeps the remembered destinations as string values in the current user's registry hive and reads
 * the system's program folder from the machine hive. Both reads share one helper that opens a key,
 * queries a single value and closes the key again. The write creates the key when it is not there
 * yet; until then a read finds nothing.
 */
#include <windows.h>

#include "app/saved_path.h"
#include "base/wide_text.h"

namespace vek {

namespace {

constexpr wchar_t kSavedPathKey[] = L"Software\\Orvane SFX";
constexpr DWORD kValueBytes = 4096;

// A string value cut after at most size - 1 characters; false when absent.
bool readString(HKEY root, const wchar_t* keyName, const char16_t* valueName, char16_t* buffer, size_t size) {
  HKEY key;
  if (RegOpenKeyExW(root, keyName, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  // One element more than the query may fill, and zeroed, so the text is terminated even when the
  // stored value is not: 4096 bytes fill 2048 of the 2049 characters.
  wchar_t data[kValueBytes / sizeof(wchar_t) + 1] = {};
  DWORD bytes = kValueBytes;
  const LONG result = RegQueryValueExW(key, reinterpret_cast<const wchar_t*>(valueName), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(data), &bytes);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  copyBounded(buffer, reinterpret_cast<char16_t*>(data), size);
  return true;
}

}  // namespace

void readProgramFilesFolder(char16_t* buffer, size_t size) {
  if (!readString(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", u"ProgramFilesDir", buffer,
                  size)) {
    // A failed read leaves the buffer untouched, so it is emptied here.
    buffer[0] = 0;
  }
}

bool readSavedPathValue(const char16_t* valueName, char16_t* buffer, size_t size) {
  return readString(HKEY_CURRENT_USER, kSavedPathKey, valueName, buffer, size);
}

void writeSavedPathValue(const char16_t* valueName, const char16_t* destination) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSavedPathKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The size is in bytes and includes the terminator: "C:\A" gives (4 + 1) * 2 = 10.
  const DWORD bytes = static_cast<DWORD>((wideLength(destination) + 1) * sizeof(char16_t));
  RegSetValueExW(key, reinterpret_cast<const wchar_t*>(valueName), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(destination), bytes);
  RegCloseKey(key);
}

}  // namespace vek
