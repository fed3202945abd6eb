#include <dirent.h>
#include <fcntl.h>

#include <cerrno>

#include "base/utf8.h"
#include "base/wide_text.h"
#include "base/wildcard.h"
#include "io/native_posix.h"
#include "io/native_search.h"

namespace vek {

// A pattern with wildcards lists its folder and keeps the names that match,
// with the module's own (case-insensitive) wildcard rules, as Windows does.
// A pattern without wildcards names one entry, which is looked up directly.
struct NativeSearch {
  DIR* folder;  // null for the one entry of a pattern without wildcards
  char16_t mask[kPathSize];
};

NativeSearch* nativeFindFirst(const char16_t* pattern, NativeEntry* entry, FileFailure* failure) {
  const char16_t* mask = fileNamePart(pattern);
  if (*mask == 0) {
    *failure = FileNotFound;
    return nullptr;
  }
  if (!hasWildcards(mask)) {
    PosixName path(pattern);
    if (!path.ok() || !statEntry(AT_FDCWD, path.text(), entry)) {
      *failure = lastFileFailure();
      return nullptr;
    }
    copyBounded(entry->name, mask, kPathSize);
    return new NativeSearch{nullptr, {}};
  }
  char16_t folderName[kPathSize];
  directoryPart(pattern, folderName, kPathSize);
  PosixName folderPath(folderName[0] != 0 ? folderName : u".");
  DIR* folder = folderPath.ok() ? opendir(folderPath.text()) : nullptr;
  if (folder == nullptr) {
    *failure = lastFileFailure();
    return nullptr;
  }
  NativeSearch* search = new NativeSearch{folder, {}};
  copyBounded(search->mask, mask, kPathSize);
  if (nativeFindNext(search, entry, failure)) return search;
  nativeFindClose(search);
  // A first step that finds nothing ends as "not found", as on Windows.
  if (*failure == FileNoMoreFiles) *failure = FileNotFound;
  return nullptr;
}

bool nativeFindNext(NativeSearch* search, NativeEntry* entry, FileFailure* failure) {
  if (search->folder == nullptr) {
    *failure = FileNoMoreFiles;
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* item = readdir(search->folder);
    if (item == nullptr) {
      *failure = errno == 0 ? FileNoMoreFiles : FileOtherFailure;
      return false;
    }
    // A name that is not UTF-8 cannot be given back to the system through
    // the module's UTF-16 names, so it is not listed. An entry removed since
    // the listing is passed over too.
    if (!utf8Decode(item->d_name, entry->name, kPathSize)) continue;
    if (!wildcardMatch(search->mask, entry->name)) continue;
    if (statEntry(dirfd(search->folder), item->d_name, entry)) return true;
  }
}

void nativeFindClose(NativeSearch* search) {
  if (search->folder != nullptr) closedir(search->folder);
  delete search;
}

}  // namespace vek
