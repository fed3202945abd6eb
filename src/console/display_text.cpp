/*
 * Replaces control characters in script text and writes it in pieces, so that text of any length
 * passes through one fixed stack buffer.
 */
#include "console/display_text.h"

#include <cstddef>

namespace vek {

namespace {

constexpr size_t kChunkSize = 1024;

char16_t shownChar(const char16_t* p) {
  const char16_t c = *p;
  // Reading `p[1]` stays within the text: after a '\r' there is at least the terminator.
  if (c == u'\n' || c == u'\t' || (c == u'\r' && p[1] == u'\n')) return c;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return u'?';
  return c;
}

}  // namespace

void writeDisplayText(Terminal& terminal, const char16_t* text) {
  char16_t chunk[kChunkSize];
  size_t used = 0;
  for (const char16_t* p = text; *p != 0; ++p) {
    chunk[used++] = shownChar(p);
    // The last place is for the terminator, so a piece holds at most 1023 characters.
    if (used + 1 == kChunkSize) {
      chunk[used] = 0;
      terminal.write(chunk);
      used = 0;
    }
  }
  chunk[used] = 0;
  if (used != 0) terminal.write(chunk);
}

}  // namespace vek
