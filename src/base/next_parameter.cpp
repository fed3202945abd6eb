/*
 * Scans one parameter in a single pass, with a flag that tells whether blanks currently separate
 * or belong to the text.
 */
#include "base/next_parameter.h"

namespace vek {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

const char16_t* nextParameter(const char16_t* position, char16_t* buffer, size_t size) {
  if (buffer != nullptr && size > 0) buffer[0] = 0;
  if (position == nullptr) return nullptr;
  while (isBlank(*position)) position++;
  if (*position == 0) return nullptr;

  size_t kept = 0;
  bool quoted = false;
  for (; *position != 0; position++) {
    char16_t c = *position;
    if (!quoted && isBlank(c)) break;
    // In "a""b" the first quote opens, the middle pair keeps one quote and the last closes, giving
    // a"b.
    if (c == u'"') {
      if (position[1] == u'"') {
        position++;  // two quotes give one literal quote; the state stays
      } else {
        quoted = !quoted;
        continue;
      }
    }
    // With size 4, three characters are kept and the last slot stays for the terminator.
    if (buffer != nullptr && kept + 1 < size) buffer[kept++] = c;
  }
  if (buffer != nullptr && size > 0) buffer[kept] = 0;
  return position;
}

}  // namespace vek
