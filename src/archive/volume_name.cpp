#include "archive/volume_name.h"

#include <cstddef>

#include "base/case_compare.h"
#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Gives the name the extension "vek" where the set's volumes carry it;
// yields the extension's dot.
char16_t* archiveExtension(char16_t* name, size_t size) {
  char16_t* dot = const_cast<char16_t*>(extensionOf(name));
  if (dot == nullptr) {
    appendBounded(name, u".vek", size);
    return const_cast<char16_t*>(extensionOf(name));
  }
  const bool endsWithDot = dot[1] == 0;
  if ((endsWithDot && wideLength(name) + 3 < size) || compareNoCase(dot + 1, u"exe") == 0 ||
      compareNoCase(dot + 1, u"sfx") == 0) {
    copyBounded(dot + 1, u"vek", size - static_cast<size_t>(dot + 1 - name));
  }
  return dot;
}

// name.vek -> name.v00; name.v09 -> name.v10; name.v99 -> name.w00.
void nextExtension(char16_t* name, size_t size, char16_t* dot) {
  // A bare dot that had no room for "vek".
  if (dot[1] == 0) return;
  if (!isDigit(dot[2]) || !isDigit(dot[3])) {
    const size_t at = static_cast<size_t>(dot + 2 - name);
    for (size_t i = at; i < at + 2 && i + 1 < size; ++i) {
      const bool atEnd = name[i] == 0;
      name[i] = u'0';
      if (atEnd) name[i + 1] = 0;
    }
    return;
  }
  char16_t* first = dot + 1;
  for (char16_t* p = name + wideLength(name) - 1;; --p) {
    if (p == first) {
      *p = *p == u'9' ? u'A' : static_cast<char16_t>(*p + 1);
      return;
    }
    if (*p != u'9') {
      *p = static_cast<char16_t>(*p + 1);
      return;
    }
    *p = u'0';
  }
}

// The index in `fileName` of the volume number's last digit: that of the
// last digit group, or, in name.part1of3.vek, the digit before the "of"
// part when the file name's first dot comes before it. -1 without a digit.
ptrdiff_t volumeNumberEnd(const char16_t* fileName, ptrdiff_t length) {
  ptrdiff_t last = length - 1;
  while (last >= 0 && !isDigit(fileName[last])) --last;
  if (last < 0) return -1;
  ptrdiff_t i = last;
  while (i > 0 && isDigit(fileName[i - 1])) --i;
  ptrdiff_t firstDot = 0;
  while (firstDot < length && fileName[firstDot] != u'.') ++firstDot;
  for (--i; i >= 0 && fileName[i] != u'.'; --i) {
    if (isDigit(fileName[i])) return firstDot < i ? i : last;
  }
  return last;
}

void nextNumber(char16_t* name, size_t size) {
  char16_t* fileName = fileNamePart(name);
  const size_t length = wideLength(name);
  ptrdiff_t i = volumeNumberEnd(fileName, name + length - fileName);
  if (i < 0) return;
  for (;; --i) {
    if (fileName[i] != u'9') {
      fileName[i] = static_cast<char16_t>(fileName[i] + 1);
      return;
    }
    fileName[i] = u'0';
    if (i == 0 || !isDigit(fileName[i - 1])) break;
  }
  // Every digit was a 9: the number grows by a digit in front.
  if (length + 1 >= size) return;
  char16_t* first = fileName + i;
  for (char16_t* q = name + length + 1; q > first; --q) *q = q[-1];
  *first = u'1';
}

}  // namespace

void nextVolumeName(char16_t* name, size_t size, bool extensionScheme) {
  if (size == 0) return;
  char16_t* dot = archiveExtension(name, size);
  if (extensionScheme) {
    if (dot != nullptr) nextExtension(name, size, dot);
  } else {
    nextNumber(name, size);
  }
}

}  // namespace vek
