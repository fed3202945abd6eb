#include "ui/html_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../base/show_wide.h"

namespace vek {

namespace {

std::u16string plain(const char16_t* html) {
  char16_t* text = htmlToPlainText(html);
  std::u16string result = text;
  std::free(text);
  return result;
}

TEST(HtmlText, ClosingTagWithinReachMakesHtml) {
  const struct {
    const char16_t* text;
    bool html;
  } cases[] = {
      {u"Hello<br>World", false},                    // no closing tag
      {u"<b>bold</b>", true},
      {u"</abcdefghijklmnopq>", true},               // a 17-character name
      {u"</abcdefghijklmnopqr>", false},             // 18 is too long
      {u"a </", false},                              // ends before the ">"
      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(looksLikeHtml(c.text), c.html) << show(c.text);
}

TEST(HtmlText, PlainRendering) {
  const struct {
    const char16_t* html;
    const char16_t* text;
  } cases[] = {
      {u"", u""},
      {u"Hello<br>World", u"Hello\r\nWorld"},
      {u"<p>One</p><p>Two</p>", u"One\r\n\r\nTwo\r\n\r\n"},
      {u"<b>Bold</b>\r\nnext   line</b>", u"Bold next line"},  // line ends become blanks
      {u"a   b\r\nc", u"a b\r\nc"},                             // not HTML: line ends stay
      {u"<style>body{font:12}</style><ul><li>单击 <b>安装</b></li></ul>", u"单击 安装"},
      {u"Fish &amp; chips</i>", u"Fish chips"},                 // entities dropped
      {u"R&D only</i>", u"R&D only"},                          // no ";" in reach: kept
      {u"<a href=\"x\">link", u"link"},
      {u"unclosed <tag", u"unclosed "},
  };
  for (const auto& c : cases) EXPECT_EQ(plain(c.html), c.text) << show(c.html);
}

}  // namespace

}  // namespace vek
