#include "app/temp_folder.h"

#include "app/sfx_state.h"

namespace vek {

namespace {

constexpr char16_t kTempPrefix[] = u"VekSFX";

char16_t upperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c; }

const char16_t* lastComponent(const char16_t* path) {
  const char16_t* name = path;
  for (const char16_t* p = path; *p; ++p) {
    if (*p == u'\\' || *p == u'/') name = p + 1;
  }
  return name;
}

}  // namespace

bool isTempFolderPath(const char16_t* path) {
  const char16_t* name = lastComponent(path);
  for (size_t i = 0; kTempPrefix[i]; ++i) {
    if (upperAscii(name[i]) != upperAscii(kTempPrefix[i])) return false;
  }
  return true;
}

void removeTempFolder() {
  char16_t folder[kPathSize];
  if (!readCurrentDirectory(folder, kPathSize)) return;
  if (sfx.tempModeDeclined) return;
  if (!isTempFolderPath(folder)) return;
  enterParentDirectory();
  deleteFolderTree(folder);
}

}  // namespace vek
