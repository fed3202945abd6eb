#include "script/script_line.h"

#include "base/wide_text.h"
#include "script/environment_expansion.h"

namespace vek {

namespace {

// Room for the expanded value, terminator included.
constexpr size_t kExpansionSize = 4096;

// The value as the environment expands it; a value whose expansion does not
// fit stays as written rather than being cut somewhere in a reference.
void expandValue(char16_t* value, size_t limit) {
  char16_t expanded[kExpansionSize];
  if (expandEnvironment(value, expanded, kExpansionSize)) copyBounded(value, expanded, limit);
}

}  // namespace

const char16_t* readScriptLine(const char16_t* cursor, char16_t* name, char16_t* value,
                               size_t limit, ScriptLineInfo& info) {
  info = {};
  if (*cursor == 0) return nullptr;
  char16_t* out = name;
  size_t nameLength = 0;
  size_t valueLength = 0;
  size_t* length = &nameLength;
  for (size_t consumed = 0; consumed + 1 < limit; ++consumed, ++cursor) {
    const char16_t c = *cursor;
    if (c == 0 || c == u'\n' || c == u'\r') break;
    if (c == u'=' && value != nullptr && !info.hasEquals) {
      info.hasEquals = true;
      out = value;
      length = &valueLength;
      continue;
    }
    out[(*length)++] = c;
  }
  name[nameLength] = 0;
  if (value != nullptr) value[valueLength] = 0;

  if (*cursor == u'\n') {
    ++cursor;
  } else if (*cursor == u'\r') {
    // The character after a CR is the LF of a pair, unless the text ends.
    ++cursor;
    if (*cursor != 0) ++cursor;
  } else if (*cursor != 0) {
    info.cut = true;
  }
  if (value != nullptr) expandValue(value, limit);
  return cursor;
}

}  // namespace vek
