#include "script/script_fields.h"

#include "base/path_names.h"

namespace vek {

namespace {

bool holdsQuote(const char16_t* p) {
  for (; *p; ++p) {
    if (*p == u'"') return true;
  }
  return false;
}

// Fills one field from `p` and returns the position of the next one: after
// the comma that ended it and the blanks after that comma, or at the end of
// the value.
const char16_t* readField(const char16_t* p, char16_t* field) {
  const char16_t* const start = p;
  size_t length = 0;
  auto put = [&](char16_t c) {
    if (length + 1 < ScriptFields::kSize) field[length++] = c;
  };
  bool quoted = false;
  while (*p) {
    const char16_t c = *p;
    if (quoted) {
      if (c == u'"') {
        quoted = false;
      } else {
        put(c);
      }
      ++p;
    } else if (c == u',') {
      ++p;
      while (isBlankChar(*p)) ++p;
      break;
    } else if (c == u'"' && p[1] == u'"') {
      // An empty quoted stretch when it makes the whole field; a literal
      // quote otherwise.
      const bool emptyField = p == start && (p[2] == u',' || p[2] == 0);
      if (!emptyField) put(u'"');
      p += 2;
    } else if (c == u'"' && holdsQuote(p + 1)) {
      quoted = true;
      ++p;
    } else {
      put(c);  // also a lone quote without a partner
      ++p;
    }
  }
  field[length] = 0;
  return p;
}

}  // namespace

void splitFields(const char16_t* value, ScriptFields& fields) {
  const char16_t* p = value;
  for (size_t i = 0; i < ScriptFields::kCount; ++i) p = readField(p, fields.field[i]);
}

}  // namespace vek
