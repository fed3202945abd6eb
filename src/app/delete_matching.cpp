/*
 * Carries out the script's Delete in three steps for each match: a folder goes with its tree, a
 * file is deleted, and what resists is renamed and handed to deletion at restart. The mask is
 * joined to the current directory, so the caller must have entered the destination first.
 */
#include "app/delete_matching.h"

#include "app/temp_folder.h"
#include "base/format_text.h"
#include "base/full_path.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "io/file_finder.h"
#include "io/file_system.h"

namespace vek {

namespace {

// Takes the first free number: with "a.dll.0.tmp" present, "a.dll" becomes "a.dll.1.tmp". If the
// rename fails, the file keeps its name and nothing is scheduled.
void moveAside(const char16_t* name) {
  char16_t aside[kPathSize];
  for (int n = 0;; ++n) {
    formatText(aside, kPathSize, u"%s.%d.tmp", name, n);
    if (!exists(aside)) break;
  }
  if (moveFile(name, aside)) deleteAtRestart(aside);
}

}  // namespace

bool isDriveOrShareRoot(const char16_t* folder) {
  char16_t root[kPathSize];
  rootPrefix(folder, root, kPathSize);
  addTrailingSeparator(root, kPathSize);
  // "C:\" has three characters and so always counts as a root.
  const size_t length = wideLength(folder);
  return length < 4 || length <= wideLength(root);
}

void deleteMatching(const char16_t* mask) {
  char16_t current[kPathSize];
  if (!currentDirectory(current, kPathSize)) return;
  char16_t pattern[kPathSize];
  joinPath(current, mask, pattern, kPathSize);
  const bool atRoot = isDriveOrShareRoot(current);
  FileFinder finder;
  finder.setPattern(pattern);
  FoundFile found;
  while (finder.next(&found)) {
    clearAttributes(found.name);
    if (found.isDirectory) {
      // A wildcard at a root would take the whole drive with it.
      if (atRoot && hasWildcards(mask)) return;
      deleteFolderTree(found.name);
    }
    // A folder removed above is gone by now; one that partly survived goes on to the file steps.
    if (!exists(found.name)) continue;
    if (deleteFile(found.name)) continue;
    moveAside(found.name);
  }
}

}  // namespace vek
