#include <cstdlib>

#include "base/utf8.h"
#include "base/wide_text.h"
#include "script/environment_expansion.h"

namespace vek {

namespace {

// Results are at most this long (terminator included), as the script's
// value buffer; names and values pass through UTF-8.
constexpr size_t kMaxResult = 4096;
constexpr size_t kNameBytes = 4 * kMaxResult;

// Appends `count` characters of `text` at `length`; false when they do not
// fit before the terminator.
bool append(char16_t* buffer, size_t size, size_t& length, const char16_t* text, size_t count) {
  if (count >= size - length) return false;
  for (size_t i = 0; i < count; ++i) buffer[length + i] = text[i];
  length += count;
  return true;
}

// The value of the variable named by `count` characters at `name`, decoded
// into `value` (kMaxResult + 1 characters, so that a value too long for any
// result stays too long); false when it is not set.
bool lookUp(const char16_t* name, size_t count, char16_t* value) {
  if (count == 0 || count >= kMaxResult) return false;
  char16_t wide[kMaxResult];
  for (size_t i = 0; i < count; ++i) wide[i] = name[i];
  wide[count] = 0;
  char narrow[kNameBytes];
  utf8Encode(wide, narrow, sizeof narrow);
  const char* found = std::getenv(narrow);
  if (found == nullptr) return false;
  utf8Decode(found, value, kMaxResult + 1);
  return true;
}

}  // namespace

bool expandEnvironment(const char16_t* text, char16_t* buffer, size_t size) {
  if (size == 0) return false;
  if (size > kMaxResult) size = kMaxResult;
  size_t length = 0;
  const char16_t* p = text;
  while (*p) {
    const char16_t* start = p;
    size_t copied = 0;
    if (*p != u'%') {
      while (*p && *p != u'%') ++p;
      copied = p - start;
    } else {
      const char16_t* close = p + 1;
      while (*close && *close != u'%') ++close;
      if (*close == 0) {  // unterminated: the rest as written
        p = close;
        copied = p - start;
      } else {
        p = close + 1;
        char16_t value[kMaxResult + 1];
        if (lookUp(start + 1, close - start - 1, value)) {
          if (!append(buffer, size, length, value, wideLength(value))) return false;
          continue;
        }
        copied = p - start;  // unknown: "%NAME%" as written
      }
    }
    if (!append(buffer, size, length, start, copied)) return false;
  }
  buffer[length] = 0;
  return true;
}

}  // namespace vek
