#pragma once
// POSIX only: what the two POSIX seam files share.
#include "base/path_names.h"
#include "io/native_search.h"

namespace vek {

// A module name as the system takes it: UTF-8, '/' between components. A
// name longer than the module's path buffer is refused (errno
// ENAMETOOLONG) instead of being cut, as a cut name names another file.
class PosixName {
 public:
  explicit PosixName(const char16_t* name);
  bool ok() const { return ok_; }
  const char* text() const { return text_; }

 private:
  bool ok_;
  // Three bytes per UTF-16 unit at most.
  char text_[kPathSize * 3];
};

// Fills everything of `entry` but its name from the entry at `path`
// (relative to the open folder `folder`, or AT_FDCWD). A symbolic link is
// described by itself (as Windows describes a reparse point), with the
// directory bit when its target is a folder.
bool statEntry(int folder, const char* path, NativeEntry* entry);

}  // namespace vek
