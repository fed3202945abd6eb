#include "base/archived_name.h"

#include <initializer_list>

#include "base/code_page.h"
#include "base/decimal_text.h"
#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

template <typename Char>
void slashesToBackslashesOf(const Char* source, Char* destination, size_t size) {
  if (size == 0) return;
  size_t i = 0;
  // Stops one short of the size to leave room for the terminator: with size 4, "a/bc" becomes
  // "a\b".
  for (; i + 1 < size && source[i] != 0; i++) {
    destination[i] = source[i] == '/' ? Char('\\') : source[i];
  }
  destination[i] = 0;
}

bool isReservedChar(char16_t c) {
  switch (c) {
    case u'?': case u'*': case u'<': case u'>': case u'|': case u'"':
      return true;
    default:
      return c < 0x20;
  }
}

}  // namespace

void slashesToBackslashes(const char16_t* source, char16_t* destination, size_t size) {
  slashesToBackslashesOf(source, destination, size);
}

void slashesToBackslashes(const char* source, char* destination, size_t size) {
  slashesToBackslashesOf(source, destination, size);
}

bool isValidName(const char16_t* s) {
  if (s[0] == 0) return false;
  for (size_t i = 0; s[i] != 0; i++) {
    const char16_t c = s[i];
    // Index 1 is the colon of "C:", so "C:x" passes and "ab:c" fails.
    if (c == u':' && i >= 2) return false;  // only a drive may have a colon
    if (isReservedChar(c)) return false;
    // Windows would drop a component's trailing space or dot.
    if ((c == u' ' || c == u'.') && isPathSeparator(s[i + 1])) return false;
  }
  return true;
}

void replaceReservedChars(char16_t* s) {
  for (size_t i = 0; s[i] != 0; i++) {
    if (isReservedChar(s[i]) || (s[i] == u':' && i >= 2)) s[i] = u'_';
  }
}

namespace {

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool sameNoCase(const char16_t* begin, const char16_t* end, const char16_t* upperName) {
  for (; begin != end; begin++, upperName++) {
    if (*upperName == 0 || upper(*begin) != *upperName) return false;
  }
  return *upperName == 0;
}

bool isDeviceComponent(const char16_t* begin, const char16_t* end) {
  // The device is named by what comes before the first dot, less the
  // spaces Windows drops.
  const char16_t* stem = begin;
  while (stem != end && *stem != u'.') stem++;
  while (stem != begin && stem[-1] == u' ') stem--;
  for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
    if (sameNoCase(begin, stem, device)) return true;
  }
  if (stem - begin != 4) return false;
  const bool port = sameNoCase(begin, begin + 3, u"COM") || sameNoCase(begin, begin + 3, u"LPT");
  const char16_t digit = begin[3];
  return port && ((digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3');
}

}  // namespace

bool namesDevice(const char16_t* path) {
  const char16_t* begin = path;
  for (const char16_t* p = path;; p++) {
    if (*p != 0 && !isPathSeparator(*p)) continue;
    if (isDeviceComponent(begin, p)) return true;
    if (*p == 0) return false;
    begin = p + 1;
  }
}

// The last semicolon counts: "a;1;3" gives 3, and stripping leaves "a;1".
int32_t versionSuffix(char16_t* name, bool strip) {
  char16_t* semicolon = nullptr;
  for (char16_t* p = name; *p != 0; p++) {
    if (*p == u';') semicolon = p;
  }
  if (semicolon == nullptr) return 0;
  const int32_t version = static_cast<int32_t>(parseInt64(semicolon + 1));
  if (strip) *semicolon = 0;
  return version;
}

void chooseWideName(const char* narrow, const char16_t* wide, char16_t* buffer, size_t size) {
  if (size == 0) return;
  if (wide == nullptr || wide[0] == 0) {
    if (narrow != nullptr) {
      toWide(narrow, buffer, size);
    } else {
      buffer[0] = 0;
    }
  } else if (wide != buffer) {
    copyBounded(buffer, wide, size);
  }
  buffer[size - 1] = 0;
}

}  // namespace vek
