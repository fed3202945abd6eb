#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

TEST(Utf8EncodeTest, Forms) {
  struct Case {
    std::u16string wide;
    size_t size;
    std::string bytes;
  };
  const Case cases[] = {
      {u"a\u00E9\u20AC", 16, "a\xC3\xA9\xE2\x82\xAC"},
      {u"\xD83D\xDE00", 16, "\xF0\x9F\x98\x80"},
      {u"\xD800", 16, "\xED\xA0\x80"},        // unpaired high surrogate
      {u"\xDC00x", 16, "\xED\xB0\x80x"},      // unpaired low surrogate
      {u"\xD800\xD800", 16, "\xED\xA0\x80\xED\xA0\x80"},
      {u"a\u00E9", 3, "a"},                   // the two bytes of e-acute do not fit
      {u"a\u00E9", 4, "a\xC3\xA9"},
      {u"\xD83D\xDE00z", 4, ""},              // four bytes need five places
      {u"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char buffer[16];
    utf8Encode(c.wide.c_str(), buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.bytes) << c.size;
  }
}

TEST(Utf8DecodeTest, Forms) {
  struct Case {
    std::string bytes;
    size_t size;
    bool valid;
    std::u16string wide;
  };
  const Case cases[] = {
      {"\xC3\x28", 16, false, u""},
      {"\xF0\x9F\x98\x80", 16, true, u"\xD83D\xDE00"},
      {"a\xC3\xA9\xE2\x82\xAC", 16, true, u"a\u00E9\u20AC"},
      {"ab\x80", 16, false, u"ab"},                       // a stray continuation byte
      {"ab\xF8\x80", 16, false, u"ab"},                   // no five-byte forms
      {"a\xE2\x82", 16, false, u"a"},                     // cut short by the end
      {"a\xF4\x90\x80\x80" "b", 16, false, u"ab"},        // above U+10FFFF: dropped, goes on
      {"\xED\xA0\x80", 16, true, u"\xD800"},              // encoded surrogates pass
      {"\xC1\x81", 16, true, u"A"},                       // overlong forms pass
      {"abc", 3, true, u"ab"},                            // stops when full, still valid
      {"a\xF0\x9F\x98\x80", 3, true, u"a"},               // a pair needs two places
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    char16_t buffer[16];
    EXPECT_EQ(utf8Decode(c.bytes.c_str(), buffer, c.size), c.valid);
    EXPECT_EQ(std::u16string(buffer), c.wide);
    EXPECT_EQ(utf8Decode(c.bytes.c_str(), nullptr, 0), c.valid);  // validation only
  }
}

}  // namespace

}  // namespace vek
