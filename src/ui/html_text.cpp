#include "ui/html_text.h"

#include <cstdlib>

#include "base/wide_text.h"

namespace vek {

namespace {

constexpr size_t kClosingTagReach = 18;
constexpr size_t kEntityScan = 20;

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool startsWithNoCase(const char16_t* text, const char16_t* lowerPrefix) {
  for (; *lowerPrefix != 0; ++text, ++lowerPrefix) {
    if (lowerAscii(*text) != *lowerPrefix) return false;
  }
  return true;
}

// The position after the first `lowerEnd` at or after `text`, or the end.
const char16_t* skipPast(const char16_t* text, const char16_t* lowerEnd) {
  size_t length = wideLength(lowerEnd);
  for (; *text != 0; ++text) {
    if (startsWithNoCase(text, lowerEnd)) return text + length;
  }
  return text;
}

// An "&" followed by ";" within the scan: the entity is dropped, and the
// scan goes on from after each ";" it meets. Null when there is none.
const char16_t* skipEntity(const char16_t* ampersand) {
  const char16_t* start = ampersand;
  bool met = false;
  for (size_t k = 0; k < kEntityScan; ++k) {
    const char16_t c = start[k];
    if (c == 0) break;
    if (c == u';') {
      start += k + 1;
      met = true;
    }
  }
  return met ? start : nullptr;
}

class PlainOutput {
 public:
  explicit PlainOutput(char16_t* buffer) : buffer_(buffer) {}
  void put(char16_t c) { buffer_[length_++] = c; }
  // A line end of HTML: a blank, but none at the start.
  void putLineEnd() {
    if (length_ != 0 && buffer_[length_ - 1] != u' ') put(u' ');
  }
  // Runs of blanks collapse to one.
  void putBlank() {
    if (length_ == 0 || buffer_[length_ - 1] != u' ') put(u' ');
  }
  void putText(const char16_t* text) {
    while (*text != 0) put(*text++);
  }
  void finish() { buffer_[length_] = 0; }

 private:
  char16_t* buffer_;
  size_t length_ = 0;
};

}  // namespace

bool looksLikeHtml(const char16_t* text) {
  for (; *text != 0; ++text) {
    if (text[0] != u'<' || text[1] != u'/') continue;
    const char16_t* p = text + 2;
    for (size_t k = 0; k < kClosingTagReach && p[k] != 0; ++k) {
      if (p[k] == u'>') return true;
    }
  }
  return false;
}

char16_t* htmlToPlainText(const char16_t* text) {
  auto* buffer = static_cast<char16_t*>(std::malloc((wideLength(text) + 1) * sizeof(char16_t)));
  if (buffer == nullptr) return nullptr;
  const bool html = looksLikeHtml(text);
  PlainOutput out(buffer);
  const char16_t* p = text;
  while (*p != 0) {
    const char16_t c = *p;
    if (c == u'<') {
      if (startsWithNoCase(p, u"</p>")) out.putText(u"\r\n\r\n");
      if (startsWithNoCase(p, u"<br>")) out.putText(u"\r\n");
      p = startsWithNoCase(p, u"<style>") ? skipPast(p, u"</style>") : skipPast(p, u">");
      continue;
    }
    if (html && (c == u'\r' || c == u'\n')) {
      out.putLineEnd();
    } else if (html && c == u'&' && skipEntity(p) != nullptr) {
      p = skipEntity(p);
      continue;
    } else if (c == u' ') {
      out.putBlank();
    } else {
      out.put(c);
    }
    ++p;
  }
  out.finish();
  return buffer;
}

}  // namespace vek
