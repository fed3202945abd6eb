#pragma once

namespace vek {

// True when `text` holds a closing tag ("</" and a ">" within the next 18
// characters), the sign that a description or licence is HTML.
bool looksLikeHtml(const char16_t* text);

// A plain-text rendering of `text` for a window without an HTML engine:
// tags dropped (paragraph ends and line breaks kept as line breaks, style
// sheets left out), and for HTML the line ends as blanks and entities
// dropped; runs of blanks collapse. A malloc'ed text no longer than the
// input, or null when out of memory.
char16_t* htmlToPlainText(const char16_t* text);

}  // namespace vek
