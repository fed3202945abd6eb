#include "block_name4.h"

#include <gmock/gmock.h>

#include "base/utf8.h"
#include "pack_error.h"
#include "unicode_name_decoder.h"

namespace vek::pack {

namespace {

std::u16string wideOf(const std::string& utf8) {
  std::u16string wide(utf8.size() + 1, u'\0');
  EXPECT_TRUE(utf8Decode(utf8.c_str(), wide.data(), wide.size()));
  wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  return wide;
}

DecodedName decodeField(const std::vector<uint8_t>& field) {
  const std::string bytes(field.begin(), field.end());
  const size_t zero = bytes.find('\0');
  EXPECT_NE(zero, std::string::npos);
  return decodeUnicodeName(bytes.substr(0, zero), field.data() + zero + 1, field.size() - zero - 1);
}

TEST(BlockName, AsciiNamesAreStoredAsTheyAreWithBackslashes) {
  const BlockName name = blockName("docs/read me.txt");
  EXPECT_FALSE(name.unicode);
  EXPECT_EQ(std::string(name.field.begin(), name.field.end()), "docs\\read me.txt");
}

TEST(BlockName, ABackslashInsideANameIsRefused) {
  EXPECT_THROW(blockName("dir/a\\b.txt"), PackError);
}

TEST(BlockName, OtherNamesDecodeBackWithTheCodesThatPayOff) {
  const struct {
    const char* utf8;
    bool usesCode[4];     // low byte, high byte, full unit, run from the narrow name
    bool runWithOffset;   // code 3 with bit 7 of L set and K not 0
    size_t encodedBytes;  // the cheapest mix; 0 where not pinned down
  } cases[] = {
      // Cyrillic: every letter in block 0x04, one byte each.
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82", {false, true, false, false}, false, 1 + 2 + 5},
      // Chinese characters from different blocks: full units, except the
      // one that shares H.
      {"\xE4\xB8\xAD\xE6\x96\x87", {false, true, true, false}, false, 1 + 1 + 1 + 2},
      // Accented Latin in a long ASCII name: runs copied from the narrow name
      // and code 0 for the characters below 0x100.
      {"caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9""e.txt", {true, false, false, true}, false, 0},
      // Outside the BMP: a surrogate pair, each unit on its own.
      {"\xF0\x9F\x98\x80.png", {false, true, true, true}, false, 0},
      // A run of one letter in block 0x04: '?' plus K gives it.
      {"\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96", {false, false, false, true}, true, 1 + 1 + 2},
      // Mixed: folder, Cyrillic (with a doubled letter), Chinese, Greek and
      // single ASCII characters between them.
      {"src/\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5/\xE6\x95\xB0\xE6\x8D\xAE-\xCE\xB1\xCE\xB2.bin",
       {true, true, true, true}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const BlockName name = blockName(c.utf8);
    ASSERT_TRUE(name.unicode);
    std::u16string expected = wideOf(c.utf8);
    std::replace(expected.begin(), expected.end(), u'/', u'\\');
    const DecodedName decoded = decodeField(name.field);
    EXPECT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.name, expected);
    for (int code = 0; code < 4; code++) EXPECT_EQ(decoded.codeUses[code] > 0, c.usesCode[code]) << "code " << code;
    EXPECT_EQ(decoded.runsWithOffset > 0, c.runWithOffset);
    const size_t encoded = name.field.size() - expected.size() - 1;
    if (c.encodedBytes != 0) {
      EXPECT_EQ(encoded, c.encodedBytes);
    }
  }
}

TEST(BlockName, TheNarrowNameKeepsOneByteForEachUnit) {
  EXPECT_EQ(narrowName(u"a\u00E9\U0001F600\\b"), "a???\\b");
}

TEST(BlockName, RunsFollowAnyNarrowNameTheCallerGives) {
  // Low bytes two above the narrow bytes, all in block 0x04: one run with K.
  const std::string narrow = "abcdefgh";
  std::u16string wide;
  for (char c : narrow) wide.push_back(static_cast<char16_t>(0x0400 + c + 2));
  const std::vector<uint8_t> encoded = encodeUnicodeName(narrow, wide);
  EXPECT_THAT(encoded, ::testing::ElementsAre(0x04, 0xC0, 0x80 | 6, 2));
  const DecodedName decoded = decodeUnicodeName(narrow, encoded.data(), encoded.size());
  EXPECT_EQ(decoded.name, wide);

  // Runs are at most 129 units long; longer names need more of them.
  const std::string longNarrow(300, 'x');
  const std::u16string longWide(300, u'x');
  const std::vector<uint8_t> runs = encodeUnicodeName(longNarrow, longWide);
  EXPECT_EQ(decodeUnicodeName(longNarrow, runs.data(), runs.size()).name, longWide);
  EXPECT_EQ(decodeUnicodeName(longNarrow, runs.data(), runs.size()).codeUses[3], 3);
}

}  // namespace

}  // namespace vek::pack
