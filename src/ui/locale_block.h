#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

class DiskFile;

// Finding and reading the translation block in the module file.

// Ends a line of a loaded block: every CR and LF of the file becomes one, so
// that a line feed written as \n stays inside its text.
inline constexpr char16_t kLineSeparator = 12;

struct LocaleBlockStart {
  int64_t offset;  // of the marker
  bool wide;       // UTF-16LE, else the ANSI code page
};

// Searches the start of `file` for the block's marker. False when the
// archive signature comes first, or no marker is found within the searched
// blocks.
bool findLocaleBlock(DiskFile& file, LocaleBlockStart* start);

// The block from its marker on as wide text, escapes resolved and line ends
// turned into kLineSeparator, in one malloc'ed buffer that the caller frees;
// `length` characters and a terminator. Null when it cannot be read or the
// memory is missing.
char16_t* readLocaleBlock(DiskFile& file, const LocaleBlockStart& start, size_t* length);

}  // namespace vek
