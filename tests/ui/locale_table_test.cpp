/*
 * Checks how a translation table embedded in a module file is loaded and looked up. The tests
 * write module bytes, a marker line and keyed entries to a scratch file, load it, and query
 * translate, dialogSizeFactors, localeIsRtl or textById. The loaded table lives outside the
 * fixture, so a further load replaces it and TearDown unloads it before the next test. A text
 * without an entry is expected back unchanged.
 */
#include "ui/locale_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../base/show_wide.h"
#include "../vekpack/scratch_folder.h"
#include "base/module_path.h"
#include "base/text_by_id.h"
#include "locale_fixture.h"
#include "translation_block.h"

namespace vek {

namespace {

constexpr size_t kBlockStep = 8192 - 16;   // where each searched block starts after the first
constexpr size_t kLastBlock = 127 * kBlockStep;
constexpr size_t kBlockCap = 524288;

// A module file with `before` (the module's own bytes) and then the block.
class LocaleTableTest : public ::testing::Test {
 protected:
  void TearDown() override { unloadLocaleTable(); }

  void loadFile(const std::string& contents) {
    folder_.write("module.exe", contents);
    loadLocaleTable(folder_.path("module.exe").u16string().c_str());
  }
  // The block ends with one UTF-16 zero, hence two zero bytes here against one in loadAnsi. An odd
  // length of `before` puts the 16-bit text at an odd offset.
  void loadWide(const std::u16string& lines, const std::string& before = "MZ") {
    loadFile(before + utf16le(kMarkerLine + lines) + std::string(2, '\0'));
  }
  void loadAnsi(const std::u16string& lines, const std::string& before = "MZ") {
    loadFile(before + ansiOf(kMarkerLine + lines) + std::string(1, '\0'));
  }

  ScratchFolder folder_;
};

const std::u16string kHelloEntry = entryLine(stringKey(u"Hello"), u"Bonjour");

std::string narrowKey(const std::u16string& text) {
  const std::u16string key = stringKey(text);
  return std::string(key.begin(), key.end());
}

// Bytes of a module that hold neither marker nor signature.
std::string moduleBytes(size_t size) { return patternBytes(size, 7); }

TEST_F(LocaleTableTest, KeysAreTheCrcOfPrefixAndTextInLowerCaseHex) {
  // Computed apart: zlib.crc32(b"sHello") and so on.
  EXPECT_EQ(stringKey(u"Hello"), u"0d87a053");
  EXPECT_EQ(keyOf(u"$STARTDLG", u"Extract"), u"16eedf78");
  EXPECT_EQ(keyOf(u"$STARTDLG", u""), u"3478d231");
  EXPECT_EQ(keyOf(u"$LTR", u"LTR"), u"50a17ae8");

  loadWide(entryLine(u"0d87a053", u"string") + entryLine(u"16eedf78", u"dialog") +
           entryLine(u"50a17ae8", u"RTL"));
  char16_t buffer[64];
  translate(u"Hello", buffer, 64, TranslateString, u"STARTDLG");  // no context for strings
  EXPECT_EQ(std::u16string(buffer), u"string");
  translate(u"Extract", buffer, 64, TranslateDialog, u"STARTDLG");
  EXPECT_EQ(std::u16string(buffer), u"dialog");
  translate(u"Extract", buffer, 64, TranslateDialog, u"LICENSEDLG");
  EXPECT_EQ(std::u16string(buffer), u"Extract");
  // The same text has another key under a dialog than as a string, so the entry for 0d87a053 must
  // not answer here.
  translate(u"Hello", buffer, 64, TranslateDialog, u"");
  EXPECT_EQ(std::u16string(buffer), u"Hello");
  EXPECT_TRUE(localeIsRtl());
}

struct SearchCase {
  const char* name;
  std::string before;
  bool wide;
  bool found;
};

// Explicit lengths keep the final zero byte, which a plain literal would lose. With 0x07 as `last`
// the bytes end the marker search; with 0x08 they are passed over like module bytes.
std::string signature(char last) { return std::string("Vek!\x1A", 5) + last + std::string("\x01\x00", 2); }

class LocaleSearchTest : public LocaleTableTest, public ::testing::WithParamInterface<SearchCase> {};

// The first block tries UTF-16 markers up to offset 8192 - 32 = 8160 and the second begins at
// 8176, so a marker at 8172 is missed while one at 8180 is found. A signature at 8189 crosses the
// first block's end but lies whole within the second, so it stops the search ahead of the marker
// at 17197.
TEST_P(LocaleSearchTest, FindsTheMarkerWhereTheSearchReaches) {
  const SearchCase& c = GetParam();
  if (c.wide) {
    loadWide(kHelloEntry, c.before);
  } else {
    loadAnsi(kHelloEntry, c.before);
  }
  EXPECT_EQ(translated(u"Hello"), c.found ? u"Bonjour" : u"Hello");
}

// Search blocks start 16 bytes before the end of the one before; the 128th
// is the last, tested up to 16 bytes before its end (32 for UTF-16LE).
INSTANTIATE_TEST_SUITE_P(
    Placements, LocaleSearchTest,
    ::testing::Values(
        SearchCase{"AnsiAtTheVeryStart", "", false, true},
        SearchCase{"WideAtTheVeryStart", "", true, true},
        SearchCase{"AnsiAfterTheModule", moduleBytes(40000), false, true},
        SearchCase{"WideAfterTheModule", moduleBytes(40001), true, true},
        SearchCase{"AnsiAcrossTheFirstBlockEnd", moduleBytes(8192 - 6), false, true},
        SearchCase{"WideAcrossTheFirstBlockEnd", moduleBytes(8192 - 12), true, true},
        // Where fewer than 32 bytes of one block remain and the next has not
        // begun: the writer pads a block past these offsets.
        SearchCase{"WideInTheUnsearchedGap", moduleBytes(8192 - 20), true, false},
        SearchCase{"AnsiLastPositionSearched", moduleBytes(kLastBlock + 8176), false, true},
        SearchCase{"AnsiOneBytePastTheSearch", moduleBytes(kLastBlock + 8177), false, false},
        SearchCase{"WideLastPositionSearched", moduleBytes(kLastBlock + 8160), true, true},
        SearchCase{"WideOneBytePastTheSearch", moduleBytes(kLastBlock + 8161), true, false},
        SearchCase{"AfterTheArchiveSignature", moduleBytes(3000) + signature('\x07') + moduleBytes(3000), true, false},
        SearchCase{"SignatureAcrossABlockEnd", moduleBytes(8189) + signature('\x07') + moduleBytes(9000), false, false},
        SearchCase{"AfterALikeButOtherSignature", moduleBytes(3000) + signature('\x08') + moduleBytes(3000), true, true}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(LocaleTableTest, WithoutAFileOrMarkerEveryTextStaysAsGiven) {
  loadLocaleTable(folder_.path("missing.exe").u16string().c_str());
  EXPECT_EQ(translated(u"Hello"), u"Hello");
  EXPECT_FALSE(localeIsRtl());
  loadFile(moduleBytes(100000));
  EXPECT_EQ(translated(u"Hello"), u"Hello");
}

// The cap counts from the marker, not from the start of the file, and its 262144 characters are
// shared by marker line, filler, CR LF and entry. Shift 2 pushes the entry's CR LF past the cap, 3
// also the closing quote, 4 also the r of Bonjour, and 20 the whole entry.
TEST_F(LocaleTableTest, ReadsAtMostTheFirst524288BytesOfAWideBlock) {
  // Without a shift the entry's line ends with the last byte read.
  const size_t fillerChars = kBlockCap / 2 - kMarkerLine.size() - kHelloEntry.size() - 2;
  const struct {
    size_t shift;  // characters put in front of the entry
    const char16_t* expected;
  } cases[] = {{0, u"Bonjour"}, {2, u"Bonjour"}, {3, u"Bonjour"}, {4, u"Bonjou"}, {20, u"Hello"}};
  for (const auto& c : cases) {
    loadWide(std::u16string(fillerChars + c.shift, u'f') + u"\r\n" + kHelloEntry);
    EXPECT_EQ(translated(u"Hello"), c.expected) << c.shift;
  }
}

// The second load puts two more CR LF pairs before the entry, so its last four characters fall
// away: CR, LF, the closing quote and the r.
TEST_F(LocaleTableTest, KeepsAtMost262144CharactersOfAnAnsiBlock) {
  const size_t fillerChars = 262144 - kMarkerLine.size() - kHelloEntry.size() - 2;
  const std::u16string filler = std::u16string(fillerChars, u'f') + u"\r\n";
  loadAnsi(filler + kHelloEntry);
  EXPECT_EQ(translated(u"Hello"), u"Bonjour");
  // Far within the bytes read, but past the characters kept.
  loadAnsi(filler + u"\r\n\r\n" + kHelloEntry);
  EXPECT_EQ(translated(u"Hello"), u"Bonjou");
}

// Escapes must be resolved once, from left to right: a stored \\n becomes a backslash and an n,
// not a line break. An unknown escape such as \q keeps its backslash.
TEST_F(LocaleTableTest, ResolvesEscapesAndDropsOnlyTheLastQuote) {
  struct Case {
    const char16_t* text;
    const char16_t* stored;  // as written in the file
    const char16_t* expected;
  } const cases[] = {
      {u"quotes", u"say \\\"hi\\\" now", u"say \"hi\" now"},
      {u"quote last", u"ends in \\\"", u"ends in \""},
      {u"controls", u"a\\nb\\rc\\td", u"a\nb\rc\td"},
      {u"backslashes", u"C:\\\\dir\\\\", u"C:\\dir\\"},
      {u"unknown", u"a\\qb\\x", u"a\\qb\\x"},
      {u"escaped backslash then n", u"\\\\n", u"\\n"},
      {u"html", u"<a href=\\\"x\\\">y</a>", u"<a href=\"x\">y</a>"},
  };
  std::u16string lines;
  for (const Case& c : cases) lines += entryLine(stringKey(c.text), c.stored);
  // Without its closing quote the value loses its last inner one.
  lines += stringKey(u"unclosed") + u"=\"a \\\"b\\\" c\r\n";
  for (bool wide : {true, false}) {
    if (wide) {
      loadWide(lines);
    } else {
      loadAnsi(lines);
    }
    for (const Case& c : cases) EXPECT_EQ(translated(c.text), c.expected) << show(c.text) << " wide " << wide;
    EXPECT_EQ(translated(u"unclosed"), u"a \"b c") << wide;
  }
}

TEST_F(LocaleTableTest, EveryCrAndLfEndsALine) {
  const std::u16string one = stringKey(u"one") + u"=\"1\"";
  const std::u16string two = stringKey(u"two") + u"=\"2\"";
  const std::u16string three = stringKey(u"three") + u"=\"3\"";
  const std::u16string four = stringKey(u"four") + u"=\"4\"";
  loadWide(one + u"\r" + two + u"\n" + three + u"\r\n\r\n\n\r" + four + u"\r\n");
  EXPECT_EQ(translated(u"one"), u"1");
  EXPECT_EQ(translated(u"two"), u"2");
  EXPECT_EQ(translated(u"three"), u"3");
  EXPECT_EQ(translated(u"four"), u"4");
}

// The first three lines must be passed over: the key stands inside a line, the value has no
// opening quote, or a space comes before the equals sign. Of the two good lines the earlier one
// wins.
TEST_F(LocaleTableTest, TakesTheFirstWellFormedLineForAKey) {
  const std::u16string key = stringKey(u"Hello");
  loadWide(u"x" + key + u"=\"inside a line\"\r\n" + key + u"=unquoted\r\n" + key + u" =\"spaced\"\r\n" +
           entryLine(key, u"first") + entryLine(key, u"second"));
  EXPECT_EQ(translated(u"Hello"), u"first");
}

// The line under test has no CR or LF after it, just the terminating zero, and that makes it the
// last line. Its closing quote is still dropped when the value is short.
TEST_F(LocaleTableTest, LastLineGivesAtMost255Characters) {
  const std::u16string key = stringKey(u"long");
  const std::u16string value(300, u'v');
  loadWide(key + u"=\"" + value + u"\"");
  EXPECT_EQ(translated(u"long"), value.substr(0, 255));
  // An ordinary line is not bounded that way.
  loadWide(entryLine(key, value));
  EXPECT_EQ(translated(u"long"), value);
  loadWide(key + u"=\"short\"");
  EXPECT_EQ(translated(u"long"), u"short");
}

// The size counts the terminating zero, so 4 leaves three characters and 1 leaves an empty string.
// For Quoted, the resolved value a"bcdef" is cut to a"b, and dropping the last quote then gives
// ab.
TEST_F(LocaleTableTest, TranslateCopiesAndCutsIntoTheBuffer) {
  loadWide(kHelloEntry + entryLine(stringKey(u"Quoted"), u"a\\\"bcdef"));
  EXPECT_EQ(translated(u"Hello", 4), u"Bon");
  EXPECT_EQ(translated(u"Hello", 1), u"");
  EXPECT_EQ(translated(u"Absent", 4), u"Abs");
  // Cut before its closing quote, the value loses the inner one.
  EXPECT_EQ(translated(u"Quoted", 4), u"ab");

  // Source and destination are one array, so the key has to be worked out before the first
  // character is overwritten, and a text without an entry must survive being copied onto itself.
  char16_t buffer[16] = u"Hello";
  translate(buffer, buffer, 16, TranslateString, nullptr);
  EXPECT_EQ(std::u16string(buffer), u"Bonjour");
  char16_t absent[16] = u"Absent";
  translate(absent, absent, 16, TranslateString, nullptr);
  EXPECT_EQ(std::u16string(absent), u"Absent");

  unloadLocaleTable();
  EXPECT_EQ(translated(u"Hello", 4), u"Hel");
}

// A value without a second number, like 150, or no entry at all gives 100 for both factors. x and
// y start at 0, so the call itself has to write that default.
TEST_F(LocaleTableTest, DialogSizeFactorsComeFromTheSizeEntry) {
  loadWide(entryLine(keyOf(u"$STARTDLG", u""), u"120*100") + entryLine(keyOf(u"$LICENSEDLG", u""), u"150") +
           entryLine(keyOf(u"$RENAMEDLG", u""), u"90*135"));
  struct Case {
    const char16_t* dialog;
    int x, y;
  } const cases[] = {
      {u"STARTDLG", 120, 100}, {u"LICENSEDLG", 100, 100}, {u"RENAMEDLG", 90, 135}, {u"ASKNEXTVOL", 100, 100}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    dialogSizeFactors(c.dialog, &x, &y);
    EXPECT_EQ(x, c.x) << show(c.dialog);
    EXPECT_EQ(y, c.y) << show(c.dialog);
  }
}

// The whole value is compared, so RTLX does not count as RTL. Loading LTR after RTL shows that a
// new table resets the direction.
TEST_F(LocaleTableTest, DirectionEntryDecidesRightToLeft) {
  const std::u16string key = keyOf(u"$LTR", u"LTR");
  loadWide(entryLine(key, u"RTL"));
  EXPECT_TRUE(localeIsRtl());
  loadWide(entryLine(key, u"LTR"));
  EXPECT_FALSE(localeIsRtl());
  loadWide(entryLine(key, u"RTLX"));
  EXPECT_FALSE(localeIsRtl());
  loadWide(entryLine(stringKey(u"LTR"), u"RTL"));  // another context
  EXPECT_FALSE(localeIsRtl());
}

TEST_F(LocaleTableTest, TextByIdTranslatesThroughTheTable) {
  // Read before a table is loaded, so this is the untranslated text. It is copied because the
  // returned buffer is reused by later calls.
  const std::u16string original = textById(100);
  ASSERT_FALSE(original.empty());
  loadWide(entryLine(stringKey(original), u"Choose the destination folder") +
           entryLine(stringKey(u""), u"(no text)"));
  EXPECT_EQ(std::u16string(textById(100)), u"Choose the destination folder");
  EXPECT_EQ(std::u16string(textById(99)), u"(no text)");

  // textById hands out eight buffers in rotation. This call and the seven after it yield eight
  // different pointers, and the next one returns the first again, so a text stays intact for seven
  // further calls.
  const char16_t* first = textById(100);
  std::set<const char16_t*> buffers{first};
  for (int i = 0; i < 7; i++) buffers.insert(textById(99));
  EXPECT_EQ(buffers.size(), 8u);
  EXPECT_EQ(std::u16string(first), u"Choose the destination folder");
  EXPECT_EQ(textById(99), first);

  unloadLocaleTable();
  EXPECT_EQ(std::u16string(textById(100)), original);
}

TEST_F(LocaleTableTest, NameWithoutFolderIsBesideTheModule) {
  char16_t modulePath[2048];
  readModulePath(modulePath, 2048);
  const std::filesystem::path beside =
      std::filesystem::path(std::u16string(modulePath)).parent_path() / "locale-table-test.bin";
  const std::string contents = utf16le(kMarkerLine + kHelloEntry) + std::string(2, '\0');
  {
    std::ofstream file(beside, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    ASSERT_TRUE(file.good()) << beside.string();
  }
  loadLocaleTable(u"locale-table-test.bin");
  // Removed before the check, so the lookup is answered from memory and a failed expectation
  // leaves no file behind.
  std::filesystem::remove(beside);
  EXPECT_EQ(translated(u"Hello"), u"Bonjour");
}

TEST_F(LocaleTableTest, LoadsTheBlockThatTheWriterMakes) {
  const std::string block = pack::makeTranslationBlock(
      "# written by hand\n" + narrowKey(u"Hello") + "=Bonjour\n\n" + narrowKey(u"Two lines") +
      "=\"first\\nsecond \"quoted\"\"\n" + narrowKey(u"Path") + "=C:\\dir\\\n" +
      narrowKey(u"Umlaut") + "=\xC3\xBC" "bersetzt\n");
  loadFile(moduleBytes(30000) + block + signature('\x07') + moduleBytes(500));
  EXPECT_EQ(translated(u"Hello"), u"Bonjour");
  EXPECT_EQ(translated(u"Two lines"), u"first\nsecond \"quoted\"");
  EXPECT_EQ(translated(u"Path"), u"C:\\dir\\");
  EXPECT_EQ(translated(u"Umlaut"), u"\u00fcbersetzt");
}

}  // namespace

}  // namespace vek
