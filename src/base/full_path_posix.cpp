#include "base/full_path.h"

#include <unistd.h>

#include "base/path_names.h"
#include "base/utf8.h"
#include "base/wide_text.h"

namespace vek {

bool currentDirectory(char16_t* buffer, size_t size) {
  // Up to three UTF-8 bytes per UTF-16 unit.
  char bytes[kPathSize * 3];
  if (size == 0 || getcwd(bytes, sizeof(bytes)) == nullptr) return false;
  char16_t wide[kPathSize + 1];
  if (!utf8Decode(bytes, wide, kPathSize + 1) || wideLength(wide) + 1 > size ||
      wideLength(wide) >= kPathSize) {
    return false;
  }
  for (char16_t* p = wide; *p != 0; p++) {
    if (*p == u'/') *p = u'\\';
  }
  copyBounded(buffer, wide, size);
  return true;
}

namespace {

// Appends one component to `out` (which ends at `length`), or for `..`
// removes the last one; never goes above `rootLength`. False when the
// result would not fit.
bool addComponent(char16_t* out, size_t& length, size_t rootLength, const char16_t* component,
                  size_t componentLength) {
  if (componentLength == 0 || (componentLength == 1 && component[0] == u'.')) return true;
  if (componentLength == 2 && component[0] == u'.' && component[1] == u'.') {
    while (length > rootLength && out[length - 1] != u'\\') length--;
    if (length > rootLength) length--;  // the separator before the removed component
    return true;
  }
  const bool needSeparator = length > 0 && out[length - 1] != u'\\';
  if (length + (needSeparator ? 1 : 0) + componentLength >= kPathSize) return false;
  if (needSeparator) out[length++] = u'\\';
  for (size_t i = 0; i < componentLength; i++) out[length++] = component[i];
  return true;
}

// Resolves `.` and `..` of a rooted path into `out`; false when it does not fit.
bool canonicalise(const char16_t* path, char16_t* out) {
  rootPrefix(path, out, kPathSize);
  size_t length = wideLength(out);
  const char16_t* p = path + length;
  if (length == 0) {  // rooted by a separator alone
    out[length++] = u'\\';
    p = path + 1;
  }
  const size_t rootLength = length;
  while (*p != 0) {
    const char16_t* end = p;
    while (*end != 0 && !isPathSeparator(*end)) end++;
    if (!addComponent(out, length, rootLength, p, static_cast<size_t>(end - p))) return false;
    p = *end != 0 ? end + 1 : end;
  }
  // A trailing separator of the name stays, as a folder marker.
  if (p != path && isPathSeparator(p[-1]) && length > rootLength && length + 1 < kPathSize) {
    out[length++] = u'\\';
  }
  out[length] = 0;
  return true;
}

}  // namespace

void fullPathName(const char16_t* name, char16_t* buffer, size_t size) {
  if (name == nullptr || name[0] == 0) {
    copyBounded(buffer, nullptr, size);
    return;
  }
  // A name that cannot be resolved is handed back as it is.
  char16_t path[kPathSize];
  bool resolvable = wideLength(name) < kPathSize;
  if (isRootedPath(name)) {
    copyBounded(path, name, kPathSize);
  } else {
    resolvable = resolvable && currentDirectory(path, kPathSize) &&
                 wideLength(path) + 1 + wideLength(name) < kPathSize;
    if (resolvable) joinPath(path, name, path, kPathSize);
  }
  char16_t full[kPathSize];
  if (!resolvable || !canonicalise(path, full)) {
    if (buffer != name) copyBounded(buffer, name, size);
    return;
  }
  copyBounded(buffer, full, size);
}

}  // namespace vek
