#pragma once
#include <cstdint>

#include "base/path_names.h"
#include "base/time_stamp.h"

namespace vek {

struct NativeSearch;

struct FoundFile {
  char16_t name[kPathSize];  // the pattern's folder part and the found name
  uint64_t size;
  uint32_t attributes;
  bool isDirectory;
  bool isReparsePoint;
  TimeStamp mtime;
  TimeStamp ctime;
  TimeStamp atime;
  // The search ended on an error, not because nothing (more) matched.
  bool searchFailed;
};

// Lists the entries of a folder that match the last component of a pattern
// (`dir\*.txt`), without `.` and `..`.
class FileFinder {
 public:
  FileFinder() = default;
  ~FileFinder() { close(); }
  FileFinder(const FileFinder&) = delete;
  FileFinder& operator=(const FileFinder&) = delete;

  // Starts over with a new pattern.
  void setPattern(const char16_t* pattern);
  // False when no further entry matches (or the pattern is empty).
  bool next(FoundFile* found);
  void close();

 private:
  bool step(FoundFile* found);

  char16_t pattern_[kPathSize] = {};
  NativeSearch* search_ = nullptr;
  bool started_ = false;
};

// The one entry of a name without wildcards; false when it does not exist,
// or the name holds wildcards.
bool findOne(const char16_t* name, FoundFile* found);

}  // namespace vek
