#include "io/native_search.h"

#include "base/wide_text.h"
#include "io/native_win32.h"

namespace vek {

// A search is the find handle itself.

namespace {

void fillEntry(const WIN32_FIND_DATAW& data, NativeEntry* entry) {
  copyBounded(entry->name, reinterpret_cast<const char16_t*>(data.cFileName), kPathSize);
  entry->size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  entry->attributes = data.dwFileAttributes;
  entry->mtime = timeOf(data.ftLastWriteTime);
  entry->ctime = timeOf(data.ftCreationTime);
  entry->atime = timeOf(data.ftLastAccessTime);
}

}  // namespace

NativeSearch* nativeFindFirst(const char16_t* pattern, NativeEntry* entry, FileFailure* failure) {
  WIN32_FIND_DATAW data;
  // A final dot in a mask is a wildcard rule (`*.` matches names without an
  // extension), not a name that Windows would cut.
  const bool plain = hasWildcards(fileNamePart(pattern)) || !endsWithDotOrSpace(pattern);
  const HANDLE handle = withLongForm(
      pattern, INVALID_HANDLE_VALUE, [&](const wchar_t* n) { return FindFirstFileW(n, &data); },
      plain);
  if (handle == INVALID_HANDLE_VALUE) {
    *failure = lastFileFailure();
    return nullptr;
  }
  fillEntry(data, entry);
  return static_cast<NativeSearch*>(handle);
}

bool nativeFindNext(NativeSearch* search, NativeEntry* entry, FileFailure* failure) {
  WIN32_FIND_DATAW data;
  if (!FindNextFileW(static_cast<HANDLE>(search), &data)) {
    *failure = lastFileFailure();
    return false;
  }
  fillEntry(data, entry);
  return true;
}

void nativeFindClose(NativeSearch* search) { FindClose(static_cast<HANDLE>(search)); }

}  // namespace vek
