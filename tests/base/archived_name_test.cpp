/*
 * Checks the name helpers with tables of names and the results expected for them. Most of the
 * helpers work on zero-terminated text, either in place or into a buffer whose size includes the
 * terminator, so the tests also cover shared buffers and cut results. The validity and device
 * checks only look at a name and answer yes or no.
 */
#include "base/archived_name.h"

#include <gtest/gtest.h>

#include <string>

#include "show_wide.h"

namespace vek {

namespace {

TEST(SlashesToBackslashesTest, WideAndNarrowInPlace) {
  char16_t wide[16] = u"a/b\\c/";
  slashesToBackslashes(wide, wide, 16);
  EXPECT_EQ(std::u16string(wide), u"a\\b\\c\\");
  // Four units hold three characters and the terminator, so "x/y/z" ends after the y.
  char16_t cut[4];
  slashesToBackslashes(u"x/y/z", cut, 4);
  EXPECT_EQ(std::u16string(cut), u"x\\y");
  char narrow[16] = "a/b/c";
  slashesToBackslashes(narrow, narrow, 16);
  EXPECT_STREQ(narrow, "a\\b\\c");
}

// A dot or space is refused right before a separator but accepted elsewhere, as in "a .b" or at
// the end of "a/b.". The colon passes as second character, as after a drive letter, but not in
// "ab:c".
TEST(NameValidityTest, IsValidName) {
  struct Case {
    const char16_t* name;
    bool valid;
  };
  const Case cases[] = {
      {u"a.\\b", false}, {u"a \\b", false}, {u"ab:c", false},  {u"a .b", true},
      {u"C:x", true},    {u"", false},      {u"a/b.", true},   {u"a./b", false},
      {u"a\x1F", false}, {u"a?", false},    {u"a<b>", false},  {u"a|b", false},
      {u"\"a\"", false}, {u"*", false},     {u"C:\\d\\e.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidName(c.name), c.valid) << show(c.name);
}

// Each reserved character becomes one underscore, so the length stays and the work can be done in
// place. A colon among the first two characters is kept: "C:a:b?" loses only its second one.
TEST(NameValidityTest, ReplaceReservedChars) {
  struct Case {
    const char16_t* name;
    const char16_t* repaired;
  };
  const Case cases[] = {
      {u"C:a:b?", u"C:a_b_"},
      {u":a", u":a"},
      {u"a\tb<c>d|e\"f*", u"a_b_c_d_e_f_"},
      {u"C:\\dir\\ok.txt", u"C:\\dir\\ok.txt"},
  };
  for (const Case& c : cases) {
    std::u16string name(c.name);
    replaceReservedChars(name.data());
    EXPECT_EQ(name, c.repaired);
    // What the repair leaves must pass the validity check, so the two have to agree on the
    // reserved characters.
    EXPECT_TRUE(isValidName(name.c_str())) << show(name);
  }
}

// Only the number after the last semicolon is the version; the ";2" inside the name stays.
TEST(VersionSuffixTest, ReadsAndStrips) {
  std::u16string name = u"file;2.txt;17";
  EXPECT_EQ(versionSuffix(name.data(), false), 17);
  EXPECT_EQ(std::u16string(name.c_str()), u"file;2.txt;17");
  EXPECT_EQ(versionSuffix(name.data(), true), 17);
  // Stripping writes a zero into the text while the string object keeps its length, hence the
  // comparison through `c_str()`.
  EXPECT_EQ(std::u16string(name.c_str()), u"file;2.txt");
  std::u16string plain = u"file.txt";
  EXPECT_EQ(versionSuffix(plain.data(), true), 0);
  EXPECT_EQ(std::u16string(plain.c_str()), u"file.txt");
  std::u16string junk = u"f;x";
  // A suffix that is no number gives 0 but is cut off all the same, so a result of 0 does not mean
  // that the name is unchanged.
  EXPECT_EQ(versionSuffix(junk.data(), true), 0);
  EXPECT_EQ(std::u16string(junk.c_str()), u"f");
}

// An empty wide name counts as missing, just like a null one, and the narrow name takes its place;
// with neither, the result is empty. Too long a name is cut to 7 characters here, leaving room for
// the terminator.
TEST(ChooseWideNameTest, PrefersTheWideName) {
  char16_t buffer[8];
  chooseWideName("narrow", u"wide", buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"wide");
  chooseWideName("narrow", u"", buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"narrow");
  chooseWideName("narrow", nullptr, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"narrow");
  chooseWideName(nullptr, nullptr, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"");
  chooseWideName(nullptr, u"much too long", buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"much to");
  // The buffer may already hold the wide name.
  chooseWideName("other", buffer, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"much to");
}

// A mark joins the letter before it, and the result can take a further mark: u with U+0308 gives
// U+00FC, which with U+0304 gives U+01D6. Marks that find no partner stay as they are.
TEST(ComposeNameTest, PrecomposesDecomposedLetters) {
  struct Case {
    const char16_t* stored;
    const char16_t* composed;
  };
  const Case cases[] = {
      {u"Cafe\u0301.txt", u"Caf\u00E9.txt"},
      {u"A\u030Angstro\u0308m", u"\u00C5ngstr\u00F6m"},
      {u"\u0438\u0306\u0435\u0308", u"\u0439\u0451"},          // Cyrillic short i, yo
      {u"\u03B1\u0301\u03B9\u0308\u0301", u"\u03AC\u0390"},    // Greek, two marks in a row
      {u"S\u0326i\u0302n", u"\u0218\u00EEn"},                  // Romanian comma below
      {u"u\u0308\u0304", u"\u01D6"},                           // pinyin: two steps
      {u"\u00E9\u0301", u"\u00E9\u0301"},                      // nothing to compose with
      {u"\u0301x", u"\u0301x"},                                // a mark without a base
      {u"plain", u"plain"},
  };
  for (const Case& c : cases) {
    char16_t name[32];
    std::u16string(c.stored).copy(name, 31);
    // `copy` writes no terminator. The index is the full length, so a row must stay below 32
    // characters.
    name[std::u16string(c.stored).size()] = 0;
    composeName(name, 32);
    EXPECT_EQ(std::u16string(name), c.composed);
  }
}

}  // namespace

}  // namespace vek

namespace vek {

// Any path component counts, in either case and up to its first dot, with spaces before that dot
// or at the end ignored. COM and LPT need exactly one digit, superscript ones included, so COM10
// is an ordinary name; a leading space also makes the name ordinary.
TEST(ArchivedName, DeviceNames) {
  struct Case {
    const char16_t* path;
    bool device;
  };
  const Case cases[] = {
      {u"CON", true},          {u"con", true},           {u"Con.txt", true},     {u"NUL.tar.gz", true},
      {u"AUX", true},          {u"PRN.", true},          {u"PRN...", true},      {u"CON ", true},
      {u"con .txt", true},     {u"COM1", true},          {u"com9.log", true},    {u"LPT0", true},
      {u"COM\u00B9", true},    {u"LPT\u00B3.x", true},   {u"CONIN$", true},      {u"conout$.txt", true},
      {u"dir\\CON\\x.txt", true}, {u"dir/nul", true},    {u"CONSOLE", false},    {u"COM10", false},
      {u"COMA", false},        {u"COM\u00B4", false},    {u" CON", false},       {u"xCON", false},
      {u"CO", false},          {u"", false},             {u"dir\\\\file", false}, {u"auxiliary.c", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesDevice(c.path), c.device) << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
  }
}

}  // namespace vek
