/*
 * Takes TempMode's question and title from "question@title" when the value has no comma, and
 * otherwise from its first two fields, which the caller must have split from the same value.
 */
#include "script/temp_mode_question.h"

#include <cstdint>

#include "base/wide_text.h"

namespace vek {

namespace {

bool holds(const char16_t* text, char16_t c) {
  for (; *text; ++text) {
    if (*text == c) return true;
  }
  return false;
}

// Copies `count` characters of `text` (all when count is SIZE_MAX) into
// `out`, turning "\\" into "\" and "\n" into a line feed.
void unescape(const char16_t* text, size_t count, char16_t* out, size_t size) {
  size_t length = 0;
  for (size_t i = 0; i < count && text[i] != 0 && length + 1 < size; ++i) {
    char16_t c = text[i];
    // Both characters of an escape must lie within `count`; a backslash before anything else is
    // copied unchanged.
    if (c == u'\\' && i + 1 < count && (text[i + 1] == u'\\' || text[i + 1] == u'n')) {
      c = text[i + 1] == u'n' ? u'\n' : u'\\';
      ++i;
    }
    out[length++] = c;
  }
  out[length] = 0;
}

}  // namespace

bool readTempModeQuestion(const char16_t* value, const ScriptFields& fields, TempModeQuestion& out) {
  if (value[0] == 0) return false;
  if (!holds(value, u',')) {
    size_t at = 0;
    while (value[at] != 0 && value[at] != u'@') ++at;
    // For "Sure?@Setup", `at` stops at 5, giving "Sure?" and "Setup". With nothing after the "@",
    // the fields are used instead.
    if (value[at] == u'@' && value[at + 1] != 0) {
      unescape(value, at, out.question, kPathSize);
      copyBounded(out.title, value + at + 1, ScriptFields::kSize);
      return true;
    }
  }
  unescape(fields.field[0], SIZE_MAX, out.question, kPathSize);
  copyBounded(out.title, fields.field[1], ScriptFields::kSize);
  return true;
}

}  // namespace vek
