#include "io/file_system.h"

#include "base/path_names.h"
#include "base/wide_text.h"
#include "io/native_file.h"

namespace vek {

bool clearAttributes(const char16_t* name) { return setAttributes(name, 0); }

bool exists(const char16_t* name) { return getAttributes(name) != kInvalidAttributes; }

bool isLink(const char16_t* name) {
  const uint32_t attributes = getAttributes(name);
  return attributes != kInvalidAttributes && (attributes & kAttrReparsePoint) != 0;
}

void setTimesByName(const char16_t* name, TimeStamp mtime, TimeStamp ctime, TimeStamp atime) {
  const uint32_t attributes = getAttributes(name);
  // kInvalidAttributes has all bits set, kAttrReadOnly included, so a missing name must be ruled
  // out first.
  const bool readOnly = attributes != kInvalidAttributes && (attributes & kAttrReadOnly) != 0;
  if (readOnly) clearAttributes(name);
  nativeSetTimesByName(name, mtime, ctime, atime);
  // Restored even when the times could not be set: the file keeps its
  // read-only attribute either way.
  if (readOnly) setAttributes(name, attributes);
}

CreateDirectoryResult createDirectory(const char16_t* name, bool applyAttributes,
                                      uint32_t attributes) {
  if (nativeCreateDirectory(name)) {
    if (applyAttributes) setAttributes(name, attributes);
    return DirectoryCreated;
  }
  // Read at once, before another system call can replace the cause.
  const FileFailure cause = lastFileFailure();
  return cause == FileNotFound || cause == FilePathNotFound ? DirectoryParentMissing
                                                            : DirectoryFailed;
}

bool createParentDirs(const char16_t* path, bool parentsOnly) {
  const size_t length = wideLength(path);
  // A path cut to the buffer would create folders nobody asked for.
  if (length == 0 || length >= kPathSize) return false;
  char16_t folder[kPathSize];
  copyBounded(folder, path, kPathSize);
  bool created = true;
  // With `C:\a\b`, index 2 is skipped as the drive root, index 4 makes `C:\a`, and the call after
  // the loop makes `C:\a\b`. A failed step does not stop the walk, as the folder may exist
  // already.
  for (size_t i = 1; i < length; i++) {
    const bool driveRoot = i == 2 && isDrivePath(folder);
    if (!isPathSeparator(folder[i]) || driveRoot) continue;
    const char16_t separator = folder[i];
    folder[i] = 0;
    created = createDirectory(folder, true, 0) == DirectoryCreated;
    folder[i] = separator;
  }
  if (parentsOnly || isPathSeparator(folder[length - 1])) return created;
  return createDirectory(folder, true, 0) == DirectoryCreated;
}

}  // namespace vek
