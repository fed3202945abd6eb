#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include "app/sfx_state.h"
#include "app/temp_folder.h"
#include "base/utf8.h"
#include "io/native_posix.h"

namespace vek {

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);  // a failure leaves the entry; the rest still goes
  return 0;
}

}  // namespace

bool readCurrentDirectory(char16_t* buffer, size_t size) {
  char path[PATH_MAX];
  if (!getcwd(path, sizeof path)) return false;
  return utf8Decode(path, buffer, size);
}

void enterParentDirectory() {
  if (chdir("..") != 0) {
    // Staying put only means the folder cannot be removed while we are in it.
  }
}

void deleteFolderTree(const char16_t* path) {
  PosixName name(path);
  if (!name.ok()) return;
  // Depth first, links removed as links and never followed.
  nftw(name.text(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace vek
