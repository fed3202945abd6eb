/*
 * Decides which archived names a list of masks selects. selectEntry stops at the first mask that
 * matchesMask accepts; matchesMask tries the mask as a folder prefix, then compares the folder
 * parts and leaves the file part to wildcardMatch. That walks mask and name together and hands
 * over at a star to matchStar, which calls it back at successive positions of the name, so the
 * recursion deepens with the number of stars.
 */
#include "base/wildcard.h"

#include "base/case_compare.h"
#include "base/name_list.h"
#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

const char16_t* findChar(const char16_t* s, char16_t c) {
  for (; *s != 0; s++) {
    if (*s == c) return s;
  }
  return nullptr;
}

// `*` followed by `rest`, at `name`.
bool matchStar(const char16_t* rest, const char16_t* name) {
  if (*rest == 0) return true;
  if (*rest == u'.') {
    if (rest[1] == u'*' && rest[2] == 0) return true;
    const char16_t* dot = findChar(name, u'.');
    // The mask *. takes names without a dot, or whose first dot is the last character.
    if (rest[1] == 0) return dot == nullptr || dot[1] == 0;
    if (dot != nullptr) {
      // For *.tar.gz and a.tar.gz the search below starts at .tar.gz; a second dot rules out the
      // shortcut.
      name = dot;
      // `*.ext` against a name with one dot left: the extensions decide.
      if (!hasWildcards(rest) && findChar(dot + 1, u'.') == nullptr) {
        return compareNoCase(rest + 1, dot + 1) == 0;
      }
    }
  }
  for (; *name != 0; name++) {
    if (wildcardMatch(rest, name)) return true;
  }
  return false;
}

}  // namespace

bool wildcardMatch(const char16_t* mask, const char16_t* name) {
  for (;;) {
    const char16_t m = *mask;
    const char16_t n = *name;
    if (m == 0) return n == 0;
    if (m == u'*') return matchStar(mask + 1, name);
    if (m == u'?') {
      if (n == 0) return false;
      mask++;
      name++;
    } else if (n != 0 && charUpper(m) == charUpper(n)) {
      mask++;
      name++;
    } else if (m == u'.' && (n == 0 || n == u'\\')) {
      // Only the mask moves on: the rest of it must still match the backslash or the end.
      mask++;  // a dot in the mask may stand for no extension
    } else {
      return false;
    }
  }
}

bool matchesMask(const char16_t* mask, const char16_t* name) {
  // A mask naming a folder (or the entry itself) selects it and all below.
  const size_t maskLength = wideLength(mask);
  // The mask docs selects docs\a.txt but not docs2, because a separator or the end must follow the
  // prefix.
  if (wideLength(name) >= maskLength && compareNoCaseN(name, mask, maskLength) == 0) {
    const char16_t after = name[maskLength];
    if (after == 0 || after == u'\\' || after == u'/') return true;
  }

  char16_t maskFolder[kPathSize];
  char16_t nameFolder[kPathSize];
  directoryPart(mask, maskFolder, kPathSize);
  directoryPart(name, nameFolder, kPathSize);
  const char16_t* maskFile = fileNamePart(mask);
  const char16_t* nameFile = fileNamePart(name);

  // Whole paths are matched here, and a star may span separators.
  if (hasWildcards(maskFolder)) return wildcardMatch(mask, name);
  if (!hasWildcards(mask)) {
    if (compareNoCase(maskFolder, nameFolder) != 0) return false;
  } else if (maskFolder[0] != 0) {
    // A prefix is enough, so docs\*.txt also takes docs\sub\a.txt; a mask without a folder applies
    // in every folder.
    if (compareNoCaseN(nameFolder, maskFolder, wideLength(maskFolder)) != 0) return false;
  }
  // The archive writer's own working files are never extracted by a wildcard.
  if (compareNoCaseN(nameFile, u"__vek_", 6) == 0) return false;
  return wildcardMatch(maskFile, nameFile);
}

size_t selectEntry(NameList& masks, const char16_t* entryName, bool* exact,
                   char16_t* maskBuffer, size_t maskSize) {
  copyBounded(maskBuffer, nullptr, maskSize);
  if (wideLength(entryName) >= kPathSize) return 0;
  masks.rewind();
  size_t index = 0;
  while (const char16_t* mask = masks.next()) {
    index++;
    if (!matchesMask(mask, entryName)) continue;
    // Written only on a match; otherwise the caller's value stays.
    if (exact != nullptr) *exact = compareNoCase(mask, entryName) == 0;
    copyBounded(maskBuffer, mask, maskSize);
    return index;
  }
  return 0;
}

}  // namespace vek
