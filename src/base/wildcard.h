#pragma once
#include <cstddef>

namespace vek {

class NameList;

// `*` and `?` matching of a whole name, ignoring case. A `.` in the mask
// also matches the end of the name or a `\`, so `abc.*` and `abc.` match `abc`.
bool wildcardMatch(const char16_t* mask, const char16_t* name);
// The selection test of one mask against an archived name: a mask also
// selects everything below a folder it names, and names whose last
// component starts with `__vek_` are never selected by a wildcard.
bool matchesMask(const char16_t* mask, const char16_t* name);
// The 1-based index of the first mask of the list that selects the name, 0
// when none does (or the name has kPathSize characters or more). On a match
// `exact` (when given) tells whether mask and name are equal ignoring case,
// and `maskBuffer` (when given) receives the mask; it is emptied first.
// Moves the list's read position.
size_t selectEntry(NameList& masks, const char16_t* entryName, bool* exact,
                   char16_t* maskBuffer, size_t maskSize);

}  // namespace vek
