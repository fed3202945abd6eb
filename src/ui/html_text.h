#pragma once

namespace vek {

// True when `text` holds a closing tag ("</" and a ">" within the next 18
// characters), the sign that a description or licence is HTML.
bool looksLikeHtml(const char16_t* text);

// The document a browser is given for `text`: "<html>", a head that
// declares UTF-8, then the text (after its own leading "<html>", if any,
// otherwise followed by "</html>"). Text that is no HTML goes through
// plainToHtml. malloc'ed; null when out of memory.
char16_t* buildHtmlDocument(const char16_t* text);

// Plain text made to look the same in a browser: a style sheet in front,
// runs of blanks kept (every blank after the first as "&nbsp;"), and each
// empty line after a line as "<br>". Tags and single line ends pass
// through. malloc'ed; null when out of memory.
char16_t* plainToHtml(const char16_t* document);

// A plain-text rendering of `text` for a window without an HTML engine.
// Tags are dropped: paragraph ends, line breaks and the ends of blocks
// become line ends, a list item starts a line with a bullet, and style
// sheets, scripts, titles and heads are left out. For HTML, line ends in
// the text become blanks, blanks at the start of a line go, and the
// character entities of markup (&amp; &lt; &gt; &quot; &apos; &nbsp; and
// numeric ones) are decoded, other entities dropped. Runs of blanks
// collapse. A malloc'ed text no longer than the input, or null when out of
// memory.
char16_t* htmlToPlainText(const char16_t* text);

}  // namespace vek
