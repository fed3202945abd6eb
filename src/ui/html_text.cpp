#include "ui/html_text.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "base/wide_text.h"

namespace vek {

namespace {

constexpr size_t kClosingTagReach = 18;
constexpr size_t kEntityScan = 20;
constexpr size_t kEntityReach = 512;
constexpr char16_t kBullet[] = u"\u2022 ";

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool startsWithNoCase(const char16_t* text, const char16_t* lowerPrefix) {
  for (; *lowerPrefix != 0; ++text, ++lowerPrefix) {
    if (lowerAscii(*text) != *lowerPrefix) return false;
  }
  return true;
}

// The position after the first `lowerEnd` at or after `text`, or the end.
const char16_t* skipPast(const char16_t* text, const char16_t* lowerEnd) {
  const size_t length = wideLength(lowerEnd);
  for (; *text != 0; ++text) {
    if (startsWithNoCase(text, lowerEnd)) return text + length;
  }
  return text;
}

char16_t* allocateText(size_t characters) {
  return static_cast<char16_t*>(std::malloc(characters * sizeof(char16_t)));
}

// A growing text in a buffer of `capacity` characters and a terminator.
// Characters past the capacity are dropped: the plain rendering of a tag
// cut short by the end of the text ("<li") is longer than the tag.
class TextOutput {
 public:
  TextOutput(char16_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  void put(char16_t c) {
    if (length_ < capacity_) buffer_[length_++] = c;
  }
  void putText(const char16_t* text) {
    while (*text != 0) put(*text++);
  }
  // A line end drops the blank before it.
  void putLineEnd() {
    if (last() == u' ') --length_;
    putText(u"\r\n");
  }
  char16_t last() const { return length_ == 0 ? 0 : buffer_[length_ - 1]; }
  bool atLineStart() const { return length_ == 0 || last() == u'\n'; }
  char16_t* finish() {
    buffer_[length_] = 0;
    return buffer_;
  }

 private:
  char16_t* buffer_;
  size_t capacity_;
  size_t length_ = 0;
};

// --- The plain rendering ---------------------------------------------------

// The name of the tag at `tag` ("<" or "</" before it), lower case, cut to
// the size of `name`.
void tagName(const char16_t* tag, char16_t* name, size_t size) {
  const char16_t* p = tag + (tag[1] == u'/' ? 2 : 1);
  size_t length = 0;
  while (*p != 0 && *p != u'>' && *p != u' ' && *p != u'/' && *p != u'\t' && *p != u'\r' && *p != u'\n' &&
         length + 1 < size) {
    name[length++] = lowerAscii(*p++);
  }
  name[length] = 0;
}

bool isAnyOf(const char16_t* name, std::initializer_list<const char16_t*> names) {
  for (const char16_t* candidate : names) {
    if (sameText(name, candidate)) return true;
  }
  return false;
}

// Elements whose content is no text of the page.
const char16_t* hiddenContentEnd(const char16_t* name) {
  if (sameText(name, u"style")) return u"</style>";
  if (sameText(name, u"script")) return u"</script>";
  if (sameText(name, u"title")) return u"</title>";
  if (sameText(name, u"head")) return u"</head>";
  return nullptr;
}

// What a tag leaves in the text; returns where the text goes on.
const char16_t* renderTag(const char16_t* tag, TextOutput& out) {
  char16_t name[16];
  tagName(tag, name, 16);
  const bool closing = tag[1] == u'/';
  if (closing && sameText(name, u"p")) {
    out.putLineEnd();
    out.putLineEnd();
  } else if (!closing && sameText(name, u"br")) {
    out.putLineEnd();
  } else if (!closing && sameText(name, u"li")) {
    if (!out.atLineStart()) out.putLineEnd();
    out.putText(kBullet);
  } else if ((closing && isAnyOf(name, {u"div", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"tr", u"table", u"ul",
                                        u"ol"})) ||
             (!closing && sameText(name, u"hr"))) {
    if (!out.atLineStart()) out.putLineEnd();
  }
  const char16_t* contentEnd = closing ? nullptr : hiddenContentEnd(name);
  return contentEnd != nullptr ? skipPast(tag, contentEnd) : skipPast(tag, u">");
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexValue(char16_t c) {
  if (isDigit(c)) return c - u'0';
  c = lowerAscii(c);
  return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// "&#123;" or "&#x7B;": the code point and the position after the ";", or
// null.
const char16_t* numericEntity(const char16_t* ampersand, uint32_t& codePoint) {
  const char16_t* p = ampersand + 2;
  const bool hex = *p == u'x' || *p == u'X';
  if (hex) ++p;
  uint32_t value = 0;
  const char16_t* digits = p;
  for (; *p != u';'; ++p) {
    const int digit = hex ? hexValue(*p) : (isDigit(*p) ? *p - u'0' : -1);
    if (digit < 0 || p - digits >= 8) return nullptr;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  if (p == digits || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return nullptr;
  codePoint = value;
  return p + 1;
}

void putCodePoint(uint32_t codePoint, TextOutput& out) {
  if (codePoint < 0x10000) {
    out.put(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.put(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.put(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// The entities that markup needs for its own characters, decoded; each is
// longer than what it gives, so the output never outgrows the input.
const char16_t* decodeEntity(const char16_t* ampersand, TextOutput& out) {
  static const struct {
    const char16_t* name;
    char16_t character;
  } kNamed[] = {{u"&amp;", u'&'}, {u"&lt;", u'<'},   {u"&gt;", u'>'},
                {u"&quot;", u'"'}, {u"&apos;", u'\''}, {u"&nbsp;", u' '}};
  for (const auto& entity : kNamed) {
    if (!startsWithNoCase(ampersand, entity.name)) continue;
    out.put(entity.character);
    return ampersand + wideLength(entity.name);
  }
  uint32_t codePoint;
  if (ampersand[1] == u'#') {
    if (const char16_t* next = numericEntity(ampersand, codePoint)) {
      putCodePoint(codePoint, out);
      return next;
    }
  }
  return nullptr;
}

// Any other "&" followed by ";" within the scan is dropped, the scan going
// on from after each ";" it meets. Null when there is none.
const char16_t* skipEntity(const char16_t* ampersand) {
  // The scan start jumps ahead, so steps can land past the end of the text;
  // twenty steps never reach beyond kEntityReach characters.
  size_t length = 0;
  while (length < kEntityReach && ampersand[length] != 0) ++length;
  const char16_t* end = ampersand + length;
  const char16_t* start = ampersand;
  bool met = false;
  for (size_t k = 0; k < kEntityScan && start + k < end; ++k) {
    const char16_t c = start[k];
    if (c == u';') {
      start += k + 1;
      met = true;
    }
  }
  return met ? start : nullptr;
}

// A blank, unless it would follow a blank (or, in HTML, start a line).
void putBlank(bool html, TextOutput& out) {
  if (out.last() == u' ' || (html && out.atLineStart())) return;
  out.put(u' ');
}

// --- The document for a browser ---------------------------------------------

constexpr char16_t kDocumentStart[] =
    u"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head>";
constexpr char16_t kPlainStyle[] = u"<style>body{font-family:\"Arial\";font-size:12;}</style>";
constexpr size_t kDocumentRoom = 256;

const char16_t* skipBlanks(const char16_t* text) {
  while (*text == u' ' || *text == u'\t') ++text;
  return text;
}

bool isLineEnd(const char16_t* p) { return p[0] == u'\r' && p[1] == u'\n'; }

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

char16_t* buildHtmlDocument(const char16_t* text) {
  const size_t capacity = wideLength(text) + kDocumentRoom;
  char16_t* document = allocateText(capacity + 1);
  if (document == nullptr) return nullptr;
  TextOutput out(document, capacity);
  out.putText(kDocumentStart);
  const char16_t* body = skipBlanks(text);
  if (startsWithNoCase(body, u"<html>")) {
    out.putText(body + 6);
  } else {
    out.putText(text);
    out.putText(u"</html>");
  }
  out.finish();
  if (looksLikeHtml(text)) return document;
  char16_t* wrapped = plainToHtml(document);
  std::free(document);
  return wrapped;
}

char16_t* plainToHtml(const char16_t* document) {
  const size_t capacity = wideLength(document) * 6 + kDocumentRoom;
  char16_t* html = allocateText(capacity + 1);
  if (html == nullptr) return nullptr;
  TextOutput out(html, capacity);
  out.putText(kPlainStyle);
  const char16_t* p = document;
  while (*p != 0) {
    if (p[0] == u' ' && p != document && p[-1] == u' ') {
      out.putText(u"&nbsp;");
      ++p;
    } else if (isLineEnd(p) && isLineEnd(p + 2)) {
      // The line end itself goes; each empty line after it is a break.
      p += 2;
      while (isLineEnd(p)) {
        out.putText(u"<br>");
        p += 2;
      }
    } else {
      out.put(*p++);
    }
  }
  return out.finish();
}

char16_t* htmlToPlainText(const char16_t* text) {
  const size_t capacity = wideLength(text);
  char16_t* buffer = allocateText(capacity + 1);
  if (buffer == nullptr) return nullptr;
  const bool html = looksLikeHtml(text);
  TextOutput out(buffer, capacity);
  const char16_t* p = text;
  while (*p != 0) {
    const char16_t c = *p;
    if (c == u'<') {
      p = renderTag(p, out);
      continue;
    }
    if (html && c == u'&') {
      if (const char16_t* next = decodeEntity(p, out)) {
        p = next;
        continue;
      }
      if (const char16_t* next = skipEntity(p)) {
        p = next;
        continue;
      }
    }
    if (c == u' ' || (html && (c == u'\r' || c == u'\n' || c == u'\t'))) {
      putBlank(html, out);
    } else {
      out.put(c);
    }
    ++p;
  }
  return out.finish();
}

}  // namespace vek
