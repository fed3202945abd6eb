/*
 * Resolves a default destination to a folder path, and loads or stores a chosen destination under
 * a name derived from sfx.savedPathKey. Loading and storing build that name alike, so a stored
 * path is found again under the same key.
 */
#include "app/saved_path.h"

#include "app/sfx_state.h"
#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

// The registry value's name: the default with ":", "\" and "/" as "%".
void valueNameOf(const char16_t* key, char16_t* name, size_t size) {
  copyBounded(name, key, size);
  for (char16_t* p = name; *p != 0; ++p) {
    // C:\Games becomes C%%Games.
    if (*p == u':' || *p == u'\\' || *p == u'/') *p = u'%';
  }
}

}  // namespace

bool resolveDefaultDestination(const char16_t* value, char16_t* buffer, size_t size) {
  // Only an opening quote is skipped here; a closing one is cut from the result at the end.
  const char16_t* rest = *value == u'"' ? value + 1 : value;
  const size_t length = wideLength(rest);
  if (length >= kPathSize) return false;
  // ".\Games" gives the relative path "Games"; ".\" alone names no folder and fails.
  if (rest[0] == u'.' && rest[1] == u'\\') {
    if (rest[2] == 0) return false;
    copyBounded(buffer, rest + 2, size);
  } else if (rest[0] == u'\\' || (rest[0] != 0 && rest[1] == u':')) {
    copyBounded(buffer, rest, size);
  } else {
    // A plain name such as "Games" goes below the program files folder, joined by one backslash.
    char16_t programs[kPathSize];
    readProgramFilesFolder(programs, kPathSize);
    size_t programsLength = wideLength(programs);
    if (programsLength != 0 && programs[programsLength - 1] != u'\\') {
      appendBounded(programs, u"\\", kPathSize);
      ++programsLength;
    }
    copyBounded(buffer, programs, size);
    if (programsLength + length < kPathSize - 1) appendBounded(buffer, rest, size);
  }
  const size_t end = wideLength(buffer);
  if (end > 0 && buffer[end - 1] == u'"') buffer[end - 1] = 0;
  return true;
}

void loadSavedPath(char16_t* buffer) {
  if (!sfx.savePathEnabled) return;
  char16_t name[kPathSize];
  valueNameOf(sfx.savedPathKey, name, kPathSize);
  char16_t saved[kPathSize];
  // When no value can be read, `buffer` keeps what the caller had in it.
  if (readSavedPathValue(name, saved, kPathSize)) copyBounded(buffer, saved, kPathSize);
}

void storeSavedPath(const char16_t* destination) {
  if (!sfx.savePathEnabled || sfx.savedPathKey[0] == 0) return;
  char16_t name[kPathSize];
  valueNameOf(sfx.savedPathKey, name, kPathSize);
  writeSavedPathValue(name, destination);
}

}  // namespace vek
