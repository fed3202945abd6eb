/*
 * Deletes the current directory at exit, but only if its name carries the temporary prefix and
 * temporary mode was not declined. Each check comes before the process moves or deletes anything.
 */
#include "app/temp_folder.h"

#include "app/process_services.h"
#include "app/sfx_state.h"
#include "io/file_system.h"

namespace vek {

namespace {

constexpr char16_t kTempPrefix[] = u"VekSFX";
// Bounds the waiting at exit to 10 * 200 ms = 2 seconds, besides the time the deletions take.
constexpr int kDeleteRetries = 10;
constexpr uint32_t kDeleteRetryDelayMs = 200;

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
    // A name shorter than the prefix differs at its terminator, so nothing behind it is read.
    if (upperAscii(name[i]) != upperAscii(kTempPrefix[i])) return false;
  }
  return true;
}

void removeTempFolder() {
  char16_t folder[kPathSize];
  if (!readCurrentDirectory(folder, kPathSize)) return;
  if (sfx.tempModeDeclined) return;
  if (!isTempFolderPath(folder)) return;
  // Windows does not remove a directory that is a process's current one, so it is left first.
  enterParentDirectory();
  deleteFolderTree(folder);
  // A program that Setup started from the folder may hold its files for a
  // moment after it has ended.
  for (int retry = 0; retry < kDeleteRetries && exists(folder); ++retry) {
    sleepMilliseconds(kDeleteRetryDelayMs);
    deleteFolderTree(folder);
  }
}

}  // namespace vek
