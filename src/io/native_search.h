#pragma once
#include <cstdint>

#include "base/path_names.h"
#include "base/time_stamp.h"
#include "io/native_file.h"

namespace vek {

// Platform seam of FileFinder: a search over the entries of one folder whose
// names match the last component of a pattern (which may hold wildcards).

// An open search; its layout is the platform's.
struct NativeSearch;

// What a search step reports of one entry.
struct NativeEntry {
  char16_t name[kPathSize];  // the entry's own name, without its folder
  uint64_t size;
  uint32_t attributes;
  TimeStamp mtime;
  TimeStamp ctime;
  TimeStamp atime;
};

// Null when nothing matches or the search cannot start; `failure` tells which.
NativeSearch* nativeFindFirst(const char16_t* pattern, NativeEntry* entry, FileFailure* failure);
// False at the end (FileNoMoreFiles) or on an error.
bool nativeFindNext(NativeSearch* search, NativeEntry* entry, FileFailure* failure);
void nativeFindClose(NativeSearch* search);

}  // namespace vek
