/*
 * Compacts the text in one pass: a read pointer scans ahead while a write pointer lays the
 * zero-terminated arguments over text already consumed.
 */
#include "app/program_arguments.h"

#include "base/path_names.h"

namespace vek {

size_t splitProgramArguments(char16_t* text, char16_t** arguments, size_t capacity) {
  // Quotes are dropped, so the written end never passes the read position.
  const char16_t* read = text;
  char16_t* write = text;
  size_t count = 0;
  while (true) {
    while (isBlankChar(*read)) ++read;
    if (*read == 0) return count;
    char16_t* start = write;
    bool quoted = false;
    while (*read != 0 && (quoted || !isBlankChar(*read))) {
      if (*read == u'"') {
        quoted = !quoted;
      } else {
        *write++ = *read;
      }
      ++read;
    }
    // Noted before the terminator is written: without quotes `write` equals `read`, and the zero
    // would look like the end of the text.
    const bool atEnd = *read == 0;
    *write++ = 0;
    if (count < capacity) arguments[count] = start;
    ++count;
    if (atEnd) return count;
    ++read;
  }
}

}  // namespace vek
