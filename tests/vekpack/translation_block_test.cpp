/*
 * Checks the conversion of a UTF-8 translation file into the UTF-16 block that a module searches
 * for. The round trip runs through two helpers that imitate the module: moduleText decodes the
 * block and resolves its escapes, and lookUp then finds a key in that text. Form feeds link the
 * two, since moduleText puts them in place of line ends and lookUp uses them as entry borders. The
 * other tests cover the marker, the terminator and the error messages.
 */
#include "translation_block.h"

#include <gmock/gmock.h>

#include <string>

#include "pack_error.h"

namespace vek::pack {

namespace {

using ::testing::HasSubstr;

// The block as text, read the way the module reads it: UTF-16LE up to the
// first zero character, escapes resolved, CR and LF turned into line ends.
std::u16string moduleText(const std::string& block) {
  std::u16string raw;
  for (size_t i = 0; i + 1 < block.size(); i += 2) {
    // The low byte comes first: 2D 4E gives 0x4E2D. The casts to uint8_t keep bytes from 0x80 up
    // from being sign-extended into the other half.
    const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(block[i]) | (static_cast<uint8_t>(block[i + 1]) << 8));
    if (c == 0) break;
    raw += c;
  }
  std::u16string text;
  for (size_t i = 0; i < raw.size(); i++) {
    if (raw[i] == u'\\' && i + 1 < raw.size()) {
      const char16_t next = raw[i + 1];
      // Both strings run in parallel, so the index of the escape letter selects its value: n is at
      // index 2 and yields a line feed. A backslash before any other character stays as it is.
      const char16_t* escapes = u"\"\\nrt";
      const char16_t* values = u"\"\\\n\r\t";
      const std::u16string known(escapes);
      const size_t at = known.find(next);
      if (at != std::u16string::npos) {
        text += values[at];
        i++;
        // Skips the line end replacement below, so an escaped line feed stays part of the text
        // while a raw one separates entries.
        continue;
      }
    }
    text += (raw[i] == u'\r' || raw[i] == u'\n') ? u'\f' : raw[i];
  }
  return text;
}

// The translation stored for a key, as the module's lookup returns it.
std::u16string lookUp(const std::u16string& text, const std::u16string& key) {
  // The leading form feed lets a key match only at the start of a line, so the first entry needs a
  // line end before it.
  const std::u16string start = u"\f" + key + u"=\"";
  const size_t at = text.find(start);
  if (at == std::u16string::npos) return u"(none)";
  const size_t from = at + start.size();
  // Without a further form feed the length becomes huge and substr stops at the end of the text.
  std::u16string value = text.substr(from, text.find(u'\f', from) - from);
  // Only the closing quote goes, so quotes inside the text survive: say "hi"" becomes say "hi".
  const size_t lastQuote = value.rfind(u'"');
  if (lastQuote != std::u16string::npos) value.erase(lastQuote, 1);
  return value;
}

TEST(TranslationBlock, StartsWithTheMarkerInUtf16AndEndsInAZeroCharacter) {
  const std::string block = makeTranslationBlock("0000abcd=x\n");
  const std::string marker("*\0*\0*\0m\0e\0s\0s\0a\0g\0e\0s\0*\0*\0", 26);
  EXPECT_EQ(block.compare(0, marker.size(), marker), 0);
  ASSERT_GE(block.size(), 2u);
  EXPECT_EQ(block.substr(block.size() - 2), std::string(2, '\0'));
  EXPECT_TRUE(containsTranslationMarker(block));
  // A near miss: two stars stand before the word where the marker has three.
  EXPECT_FALSE(containsTranslationMarker("**messages** and *** but not the marker"));
}

TEST(TranslationBlock, TheModuleReadsEveryTextBackAsWritten) {
  struct Case {
    const char* line;
    const char16_t* key;
    const char16_t* text;
  };
  // Covers keys in upper case that are found in lower case, one outer pair of quotes that is
  // dropped while a second is kept, a trailing backslash and an empty text.
  const Case cases[] = {
      {"1a2b3c4d=plain text", u"1a2b3c4d", u"plain text"},
      {"1A2B3C4E=\"quoted\"", u"1a2b3c4e", u"quoted"},
      {"00000001=say \"hi\"", u"00000001", u"say \"hi\""},
      {"00000002=two\\nlines and a\ttab", u"00000002", u"two\nlines and a\ttab"},
      {"00000003=C:\\dir\\", u"00000003", u"C:\\dir\\"},
      {"00000004=escaped \\\\ backslash", u"00000004", u"escaped \\ backslash"},
      {"00000005=", u"00000005", u""},
      {"00000006=\xE4\xB8\xAD\xE6\x96\x87 = ok", u"00000006", u"\u4E2D\u6587 = ok"},
      {"00000007=\"\"kept quotes\"\"", u"00000007", u"\"kept quotes\""},
  };
  std::string file = "\xEF\xBB\xBF# translation\r\n\r\n";
  for (const Case& c : cases) file += std::string(c.line) + "\r\n";
  // All cases share one block, so an entry that ran into its neighbour would show up too.
  const std::u16string text = moduleText(makeTranslationBlock(file));
  for (const Case& c : cases) EXPECT_EQ(lookUp(text, c.key), c.text) << c.line;
}

TEST(TranslationBlock, RefusesLinesItCannotConvertNamingTheLine) {
  struct Case {
    std::string file;
    const char* reason;
  };
  // Comment and blank lines count towards the line number. The explicit length of 12 keeps the
  // zero inside the string, and 300000 letters double to 600000 bytes in UTF-16, beyond the limit.
  const Case cases[] = {
      {"# fine\n1234567=short key", "line 2: expected eight"},
      {"1234567g=not hex", "line 1: the key"},
      {"no equals sign", "line 1: expected eight"},
      {"\n\n12345678=\xFF\xFE", "line 3: not valid UTF-8"},
      {std::string("12345678=a\0b", 12), "zero character"},
      {"12345678=" + std::string(300000, 'x'), "at most 524288"},
  };
  for (const Case& c : cases) {
    try {
      makeTranslationBlock(c.file);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const PackError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

}  // namespace

}  // namespace vek::pack
