/*
 * Builds the line in one pass over the arguments. The put helper adds one character and refuses
 * once only the terminator's place is left, which ends both loops and leaves a cut but terminated
 * line.
 */
#include "console/argument_join.h"

namespace vek {

namespace {

bool hasBlanks(const char16_t* argument) {
  for (const char16_t* p = argument; *p; ++p) {
    if (*p == u' ' || *p == u'\t') return true;
  }
  return false;
}

}  // namespace

bool joinArguments(const char16_t* const* arguments, size_t count, char16_t* buffer, size_t size) {
  if (size == 0) return false;
  size_t used = 0;
  auto put = [&](char16_t c) {
    if (used + 1 >= size) return false;
    buffer[used++] = c;
    return true;
  };
  bool fits = true;
  for (size_t i = 0; i < count && fits; ++i) {
    if (*arguments[i] == 0) continue;
    // Tests used, not i, so that dropped leading arguments leave no blank.
    if (used > 0) fits = put(u' ');
    bool quoted = hasBlanks(arguments[i]);
    if (quoted) fits = fits && put(u'"');
    for (const char16_t* p = arguments[i]; *p && fits; ++p) {
      fits = put(*p) && (*p != u'"' || put(u'"'));
    }
    if (quoted) fits = fits && put(u'"');
  }
  buffer[used] = 0;
  return fits;
}

}  // namespace vek
