#pragma once
#include <cstddef>

namespace vek {

// Tests and small operations on Windows-style paths. Both `\` and `/` are
// separators when a name is read; every separator written is `\`. Sizes
// count characters including the terminator.

// The path buffer size used throughout the module.
constexpr size_t kPathSize = 2048;

bool isPathSeparator(char16_t c);
bool isDigitChar(char16_t c);
// Space or tab.
bool isBlankChar(char16_t c);
// A letter (any case) followed by `:`.
bool isDrivePath(const char16_t* s);
// `\\` at the start, or a drive followed by a separator.
bool isQualifiedPath(const char16_t* s);
// Qualified, or starting with a separator.
bool isRootedPath(const char16_t* s);
// True when s is given and holds `*` or `?`.
bool hasWildcards(const char16_t* s);

// Just after the last separator; without one, just after a leading `x:`;
// otherwise the start of s.
const char16_t* fileNamePart(const char16_t* s);
char16_t* fileNamePart(char16_t* s);
// The text before fileNamePart, trailing separator included.
void directoryPart(const char16_t* s, char16_t* buffer, size_t size);
// The last character; the start when s is empty.
const char16_t* lastCharOf(const char16_t* s);
// The last `.` of the file name part, or null.
const char16_t* extensionOf(const char16_t* s);
// The extension (given without its dot) equals the name's, ignoring case.
bool hasExtension(const char16_t* s, const char16_t* extension);
// Ends s at its file name part and drops the separator before it, except
// where that separator is a root: a\b -> a, C:\a -> C:\, \a -> \, C:a -> C:.
void removeFileName(char16_t* s);
// Puts `name` in place of the file name part of `path`, the whole bounded by size.
void replaceFileName(char16_t* path, const char16_t* name, size_t size);
// Appends `\` unless s is empty or ends in `\` (a final `/` does not count)
// or there is no room.
void addTrailingSeparator(char16_t* s, size_t size);
// directory + separator + name, bounded to kPathSize and then to size.
void joinPath(const char16_t* directory, const char16_t* name, char16_t* buffer, size_t size);
// `X:\` for a drive path; `\\server\share\` (or the whole text when nothing
// follows the share) for a share; empty otherwise or when it does not fit.
void rootPrefix(const char16_t* s, char16_t* buffer, size_t size);

}  // namespace vek
