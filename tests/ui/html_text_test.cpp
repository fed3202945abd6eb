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
  // A closing tag counts only if its end comes soon enough: 17 letters plus the three signs around
  // them are 20 characters and pass, one letter more fails. An opening tag alone is not enough.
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

std::u16string take(char16_t* text) {
  std::u16string result = text;
  std::free(text);
  return result;
}

// The default description of the dialog, as the module joins it.
constexpr char16_t kDefaultDescription[] =
    u" <style>body{font-family:\"Arial,宋体\";font-size:12;}</style><ul><li>单击 <b>安装</b> 按钮开始解压。</li><br><br>"
    u" <li>使用 <b>浏览</b> 按钮从目录树中选择目标文件夹。它也可以手动输入。 </li> <br><br>"
    u" <li>如果指定的目标文件夹不存在，在文件解压前它将被自动创建。 已在提取之前自动创建。</li></ul>";

TEST(HtmlText, DefaultDescriptionIsHtml) { EXPECT_TRUE(looksLikeHtml(kDefaultDescription)); }

TEST(HtmlText, PlainRendering) {
  // Tags are removed, br breaks the line and runs of blanks shrink to one whether or not the text
  // counts as HTML. Only in HTML do line ends turn into blanks and entities get decoded. The
  // contents of style, script and title are dropped.
  const struct {
    const char16_t* html;
    const char16_t* text;
  } cases[] = {
      {u"", u""},
      {u"Hello<br>World", u"Hello\r\nWorld"},
      {u"<p>One</p><p>Two</p>", u"One\r\n\r\nTwo\r\n\r\n"},
      {u"<b>Bold</b>\r\nnext   line</b>", u"Bold next line"},  // line ends become blanks
      {u"a   b\r\nc", u"a b\r\nc"},                             // not HTML: line ends stay
      {u"  indented\r\n  text", u" indented\r\n text"},          // not HTML: one blank stays
      {u"<b>Licence</b> &amp; terms", u"Licence & terms"},
      {u"Fish &amp; chips &lt;fresh&gt; &quot;hot&quot; &#72;&#x49;</i>", u"Fish & chips <fresh> \"hot\" HI"},
      {u"&#x1F600; &unknown; x</b>", u"\U0001F600 x"},            // unknown entities dropped
      {u"R&D only</i>", u"R&D only"},                          // no ";" in reach: kept
      {u"Fish &amp; chips", u"Fish &amp; chips"},              // not HTML: entities stay
      {u"<a href=\"x\">link", u"link"},
      {u"unclosed <tag", u"unclosed "},
      {u"<style>p{}</style><script>alert(1)</script><title>T</title>Body</b>", u"Body"},
      {u"<html><head><title>T</title></head><body><h1>Title</h1>Text</body></html>", u"Title\r\nText"},
      {u"<ul><li>One<ul><li>Inner</li></ul></li><li>Two</li></ul>", u"\u2022 One\r\n\u2022 Inner\r\n\u2022 Two\r\n"},
      {kDefaultDescription,
       u"\u2022 单击 安装 按钮开始解压。\r\n\r\n"
       u"\u2022 使用 浏览 按钮从目录树中选择目标文件夹。它也可以手动输入。\r\n\r\n"
       u"\u2022 如果指定的目标文件夹不存在，在文件解压前它将被自动创建。 已在提取之前自动创建。\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain(c.html), c.text) << show(c.html);
}

TEST(HtmlText, PlainRenderingNeverOutgrowsItsInput) {
  std::u16string text;
  // One round is 26 characters of input. Its output begins with a bullet, a blank, a surrogate
  // pair and "&", 5 UTF-16 units, which is why the last check takes 5.
  for (int i = 0; i < 20000; ++i) text += u"<li>&#x1F600;&amp;<br></p>";
  text += u"</b>";
  const std::u16string rendered = plain(text.c_str());
  EXPECT_LE(rendered.size(), text.size());
  EXPECT_EQ(rendered.substr(0, 5), u"\u2022 \U0001F600&");
}

// A tag cut short by the end of the text renders longer than it is; the
// rendering is cut to the input's length instead of overrunning it.
TEST(HtmlText, TagsCutByTheEndOfTheTextStayWithinTheInput) {
  const struct {
    const char16_t* html;
    const char16_t* text;
  } cases[] = {
      {u"a<li", u"a\r\n\u2022"},
      {u"a</p", u"a\r\n\r"},
      {u"a<li>", u"a\r\n\u2022 "},
  };
  for (const auto& c : cases) {
    // An exact copy, so that a sanitizer build sees a read past it too.
    const std::u16string html = c.html;
    EXPECT_EQ(plain(html.c_str()), c.text) << show(c.html);
  }
}

TEST(HtmlText, PlainTextToHtml) {
  // The first blank of a run stays and each further one becomes a non-breaking blank. A single
  // line end stays as it is; a run of them gives one br fewer than its length, so 3 give 2. Markup
  // characters aren't escaped.
  const struct {
    const char16_t* plain;
    const char16_t* html;  // after the style sheet
  } cases[] = {
      {u"Hello<br>World", u"Hello<br>World"},
      {u"a   b", u"a &nbsp;&nbsp;b"},
      {u"one\r\ntwo", u"one\r\ntwo"},
      {u"one\r\n\r\ntwo", u"one<br>two"},
      {u"one\r\n\r\n\r\ntwo", u"one<br><br>two"},
      {u"a < b & c", u"a < b & c"},
  };
  const std::u16string style = u"<style>body{font-family:\"Arial\";font-size:12;}</style>";
  for (const auto& c : cases) EXPECT_EQ(take(plainToHtml(c.plain)), style + c.html) << show(c.plain);
}

TEST(HtmlText, DocumentForTheBrowser) {
  const std::u16string head =
      u"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head>";
  const std::u16string style = u"<style>body{font-family:\"Arial\";font-size:12;}</style>";
  // The head takes the place of a leading html tag, here in capitals, and of the blanks before it;
  // the end tag is added only where the text lacks one. Without an html tag leading blanks stay,
  // as the default description shows.
  const struct {
    const char16_t* text;
    std::u16string document;
  } cases[] = {
      // No closing tag: the whole document is wrapped, the <br> passes.
      {u"Hello<br>World", style + head + u"Hello<br>World</html>"},
      {u"  <HTML><body><b>x</b></body></html>", head + u"<body><b>x</b></body></html>"},
      {u"<b>bold</b>  text", head + u"<b>bold</b>  text</html>"},
      {kDefaultDescription, head + kDefaultDescription + u"</html>"},
  };
  for (const auto& c : cases) EXPECT_EQ(take(buildHtmlDocument(c.text)), c.document) << show(c.text);
}

}  // namespace

}  // namespace vek
