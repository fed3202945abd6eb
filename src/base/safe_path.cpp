#include "base/safe_path.h"

#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

// Windows drops the trailing dots and spaces of path components, so besides
// `.` and `..` every component made only of dots and spaces that starts with
// a dot may end up meaning the current or the parent folder (`.. `, `...`,
// `.. .`). They are treated like the plain forms.

namespace {

const char16_t* componentEnd(const char16_t* p) {
  while (*p != 0 && !isPathSeparator(*p)) p++;
  return p;
}

bool isDotted(const char16_t* begin, const char16_t* end) {
  if (begin == end || *begin != u'.') return false;
  for (const char16_t* p = begin; p != end; p++) {
    if (*p != u'.' && *p != u' ') return false;
  }
  return true;
}

bool isParentReference(const char16_t* begin, const char16_t* end) {
  return end - begin >= 2 && begin[1] == u'.' && isDotted(begin, end);
}

// Just past the last parent reference that lies between two separators:
// whatever comes before it cannot be trusted to keep the rest inside.
const char16_t* pastInnerParentReferences(const char16_t* name) {
  const char16_t* start = name;
  for (const char16_t* p = name; *p != 0; p++) {
    if (!isPathSeparator(*p)) continue;
    const char16_t* end = componentEnd(p + 1);
    if (*end != 0 && isParentReference(p + 1, end)) start = end + 1;
  }
  return start;
}

// Past a leading `x:` and a leading `\\server\share\`.
const char16_t* pastRoot(const char16_t* p) {
  if (p[0] != 0 && p[1] == u':') p += 2;
  if (p[0] == u'\\' && p[1] == u'\\') {
    const char16_t* server = p + 2;
    while (*server != 0 && *server != u'\\') server++;
    if (*server == u'\\') {
      const char16_t* share = server + 1;
      while (*share != 0 && *share != u'\\') share++;
      if (*share == u'\\') p = share + 1;
    }
  }
  return p;
}

// Past leading separators and dotted components that a separator follows.
const char16_t* pastLeadingDots(const char16_t* p) {
  for (;;) {
    if (isPathSeparator(*p)) {
      p++;
      continue;
    }
    const char16_t* end = componentEnd(p);
    if (*end == 0 || !isDotted(p, end)) return p;
    p = end + 1;
  }
}

// A cut that ends inside a component may leave a dotted one (`a\..` from
// `a\..b`); it goes.
void dropDottedCut(char16_t* buffer) {
  char16_t* last = buffer;
  char16_t* end = buffer;
  for (; *end != 0; end++) {
    if (isPathSeparator(*end)) last = end + 1;
  }
  if (isDotted(last, end)) *last = 0;
}

}  // namespace

const char16_t* toSafeRelativePath(const char16_t* name, char16_t* buffer) {
  const char16_t* start = pastInnerParentReferences(name);
  // Roots and leading dots may hide behind each other (`..\C:\x`), so strip
  // until nothing changes.
  for (;;) {
    const char16_t* p = pastLeadingDots(pastRoot(start));
    if (p == start) break;
    start = p;
    if (*start == 0) break;
  }
  const char16_t* end = componentEnd(start);
  if (*end == 0 && isParentReference(start, end)) start = end;

  if (buffer != nullptr) {
    copyBounded(buffer, start, kPathSize);
    if (wideLength(start) >= kPathSize) dropDottedCut(buffer);
  }
  return start;
}

}  // namespace vek
