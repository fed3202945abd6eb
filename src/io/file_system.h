#pragma once
#include <cstdint>

#include "base/time_stamp.h"
#include "io/file_attributes.h"

namespace vek {

// Operations on files and folders by name. None of them reports anything;
// each returns its result.

// kInvalidAttributes when the name does not exist.
uint32_t getAttributes(const char16_t* name);
bool setAttributes(const char16_t* name, uint32_t attributes);
bool clearAttributes(const char16_t* name);
bool exists(const char16_t* name);
bool deleteFile(const char16_t* name);
// Whether the name itself is a symbolic link or a junction.
bool isLink(const char16_t* name);
// Deletes a link itself, also one to a folder; never what it points to.
bool removeLink(const char16_t* name);

// Sets the given times of a file or folder; absent times are left as they
// are. A read-only file is made writable for the call and read-only again.
void setTimesByName(const char16_t* name, TimeStamp mtime, TimeStamp ctime, TimeStamp atime);

enum CreateDirectoryResult {
  DirectoryCreated = 0,
  DirectoryFailed = 1,         // it exists already, or another error
  DirectoryParentMissing = 2,  // a folder on the way is missing
};
// With `applyAttributes`, the new folder gets `attributes`.
CreateDirectoryResult createDirectory(const char16_t* name, bool applyAttributes,
                                      uint32_t attributes);
// Creates every folder on the way to `path` and, unless `parentsOnly` or the
// path ends with a separator, a folder named by the path itself. The result
// is whether the last folder tried was created, so folders that exist
// already count as a failure.
bool createParentDirs(const char16_t* path, bool parentsOnly);

}  // namespace vek
