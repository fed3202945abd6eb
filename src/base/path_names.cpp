/*
 * Classifies and edits terminated path strings by scanning characters, without asking the file
 * system. The prefix tests read from the left and stop at the first mismatch, so a short string is
 * not read past its terminator. fileNamePart decides where a path splits; the directory,
 * extension, removal and replacement functions build on it, so changing its split changes them
 * too.
 */
#include "base/path_names.h"

#include "base/case_compare.h"
#include "base/wide_text.h"

namespace vek {

bool isPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool isDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isBlankChar(char16_t c) { return c == u' ' || c == u'\t'; }

bool isDrivePath(const char16_t* s) {
  if (s[0] == 0) return false;
  const char16_t letter = upperChar(s[0]);
  return letter >= u'A' && letter <= u'Z' && s[1] == u':';
}

bool isQualifiedPath(const char16_t* s) {
  // s[2] is read only after a letter and a colon matched, so it is at worst the terminator.
  return (s[0] == u'\\' && s[1] == u'\\') || (isDrivePath(s) && isPathSeparator(s[2]));
}

bool isRootedPath(const char16_t* s) { return isQualifiedPath(s) || isPathSeparator(s[0]); }

bool hasWildcards(const char16_t* s) {
  if (s == nullptr) return false;
  for (; *s != 0; s++) {
    if (*s == u'*' || *s == u'?') return true;
  }
  return false;
}

const char16_t* fileNamePart(const char16_t* s) {
  const char16_t* afterSeparator = nullptr;
  for (const char16_t* p = s; *p != 0; p++) {
    if (isPathSeparator(*p)) afterSeparator = p + 1;
  }
  if (afterSeparator != nullptr) return afterSeparator;
  // Reached only without a separator: C:a gives a. Any first character counts here, not just a
  // letter as in isDrivePath.
  if (s[0] != 0 && s[1] == u':') return s + 2;
  return s;
}

char16_t* fileNamePart(char16_t* s) {
  return const_cast<char16_t*>(fileNamePart(static_cast<const char16_t*>(s)));
}

void directoryPart(const char16_t* s, char16_t* buffer, size_t size) {
  const size_t length = static_cast<size_t>(fileNamePart(s) - s);
  // The bound includes the terminator: for a\b the length is 2, so a bound of 3 keeps the
  // separator and drops the name.
  copyBounded(buffer, s, length + 1 < size ? length + 1 : size);
}

const char16_t* lastCharOf(const char16_t* s) {
  const size_t length = wideLength(s);
  return length == 0 ? s : s + length - 1;
}

const char16_t* extensionOf(const char16_t* s) {
  if (s == nullptr) return nullptr;
  const char16_t* dot = nullptr;
  // Starting at the name keeps dots in folder names out: a.b\c has no extension.
  for (const char16_t* p = fileNamePart(s); *p != 0; p++) {
    if (*p == u'.') dot = p;
  }
  return dot;
}

bool hasExtension(const char16_t* s, const char16_t* extension) {
  const char16_t* dot = extensionOf(s);
  return dot != nullptr && compareNoCase(dot + 1, extension) == 0;
}

void removeFileName(char16_t* s) {
  char16_t* name = fileNamePart(s);
  // In C:\dir\f the name starts at 7, so the separator at 6 is overwritten and C:\dir remains. In
  // C:\a it starts at 3, below the limit of 4, so the root keeps its separator.
  const size_t position = static_cast<size_t>(name - s);
  // position >= 2 makes s[1] a real character.
  if (position >= 2 && !(s[1] == u':' && position < 4)) {
    name[-1] = 0;
  } else {
    *name = 0;
  }
}

void replaceFileName(char16_t* path, const char16_t* name, size_t size) {
  char16_t* target = fileNamePart(path);
  const size_t used = static_cast<size_t>(target - path);
  // The name may use only what the directory leaves: with size 10 and two characters used, eight
  // remain, terminator included.
  if (used < size) copyBounded(target, name, size - used);
}

void addTrailingSeparator(char16_t* s, size_t size) {
  const size_t length = wideLength(s);
  // Two slots are needed, for the separator and the terminator: length 3 fits size 5 but not size
  // 4.
  if (length > 0 && s[length - 1] != u'\\' && length + 1 < size) {
    s[length] = u'\\';
    s[length + 1] = 0;
  }
}

void joinPath(const char16_t* directory, const char16_t* name, char16_t* buffer, size_t size) {
  // Built aside so that the buffer may be either input.
  char16_t joined[kPathSize];
  copyBounded(joined, directory, kPathSize);
  // An empty directory gets no separator, so the name stays relative instead of becoming rooted.
  addTrailingSeparator(joined, kPathSize);
  appendBounded(joined, name, kPathSize);
  copyBounded(buffer, joined, size);
}

namespace {

const char16_t* skipToSeparator(const char16_t* p) {
  while (*p != 0 && !isPathSeparator(*p)) p++;
  return p;
}

}  // namespace

void rootPrefix(const char16_t* s, char16_t* buffer, size_t size) {
  if (size == 0) return;
  buffer[0] = 0;
  if (isDrivePath(s)) {
    // Three characters and the terminator need four slots; a smaller buffer stays empty rather
    // than holding part of a root.
    if (size > 3) {
      const char16_t root[] = {s[0], u':', u'\\', 0};
      copyBounded(buffer, root, size);
    }
    return;
  }
  if (s[0] != u'\\' || s[1] != u'\\') return;
  // For \\srv\share\dir the scan stops at 5, then at 11, and the final step makes the length 12.
  // The checks for the terminator keep it from stepping past the end when the share or its
  // separator is absent.
  const char16_t* end = skipToSeparator(s + 2);  // after the server name
  if (*end != 0) end = skipToSeparator(end + 1);  // after the share name
  if (*end != 0) end++;                           // the separator belongs to the root
  const size_t length = static_cast<size_t>(end - s);
  if (length < size) copyBounded(buffer, s, length + 1);
}

}  // namespace vek
