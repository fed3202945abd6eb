/*
 * Checks readTextBlock, which returns the lines up to a closing "}" as one string and moves the
 * cursor behind them. The tables give script text, expected block and expected rest in three
 * groups: braces, line handling and the size limit.
 */
#include "script/text_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../base/show_wide.h"

namespace vek {

namespace {

struct BlockCase {
  const char* what;
  std::u16string text;  // what follows the bare Text or License line
  std::u16string block;
  std::u16string rest;  // where the cursor is left
};

class TextBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TextBlockTest, ReadsTheBlock) {
  const BlockCase& c = GetParam();
  const char16_t* cursor = c.text.c_str();
  // The cursor is passed by reference and moved. The caller owns the block and frees it with
  // std::free; even an empty block must be a real string, not null, for the comparison below to
  // work.
  char16_t* block = readTextBlock(cursor);
  EXPECT_EQ(std::u16string(block), c.block) << c.what;
  EXPECT_EQ(std::u16string(cursor), c.rest) << c.what;
  std::free(block);
}

const std::u16string kLine(4095, u'x');
const std::u16string kCRLF = u"\r\n";

std::u16string repeated(const std::u16string& line, int count) {
  std::u16string all;
  for (int i = 0; i < count; ++i) all += line;
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Braces, TextBlockTest,
    ::testing::Values(
        BlockCase{"braced block", u"{\nLine 1   \nLine 2\n}\nTitle=x", u"Line 1\r\nLine 2\r\n", u"Title=x"},
        BlockCase{"every leading { is skipped with its rest", u"{ a\r\n{\r\nA\r\n} b\r\nB",
                  u"A\r\n", u"B"},
        BlockCase{"a later { is text", u"A\n{\n}", u"A\r\n{\r\n", u""},
        BlockCase{"} at once gives an empty block", u"}\nX", u"", u"X"},
        BlockCase{"never closed: runs to the end", u"A\nText\nB", u"A\r\nText\r\nB\r\n", u""},
        BlockCase{"at the end of the text", u"", u"", u""}));

// Line ends come out as CR LF whatever the input has. In the last case 4090 letters, 10 blanks and
// "b" make 4101 characters; trimming each piece by itself could lose blanks at the cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextBlockTest,
    ::testing::Values(
        BlockCase{"only spaces are trimmed", u"A \t  \n", u"A \t\r\n", u""},
        BlockCase{"a blank line", u"  \nB", u"\r\nB\r\n", u""},
        BlockCase{"no expansion, no =", u"Hi %PATH%=x", u"Hi %PATH%=x\r\n", u""},
        BlockCase{"cut pieces are joined untrimmed",
                  std::u16string(4090, u'a') + u"          b\n}",
                  std::u16string(4090, u'a') + u"          b\r\n", u""}));

// A full line costs 4095 + 2 = 4097 characters, so a 16th would bring the block to 65552. It is
// read past but not stored, and the cursor stands at the line after it.
INSTANTIATE_TEST_SUITE_P(
    Limit, TextBlockTest,
    ::testing::Values(
        // 15 lines take 61455 characters; 4076 more reach the limit exactly.
        BlockCase{"a line up to the limit is kept",
                  repeated(kLine + u"\n", 15) + std::u16string(4076, u'y') + u"\n}\nrest",
                  repeated(kLine + kCRLF, 15) + std::u16string(4076, u'y') + kCRLF, u"rest"},
        BlockCase{"a line beyond it ends the block and is dropped",
                  repeated(kLine + u"\n", 16) + u"rest", repeated(kLine + kCRLF, 15), u"rest"}));

}  // namespace

}  // namespace vek
