#pragma once
#include <string>

namespace vek::pack {

// The translation block that a self-extractor carries between module and
// archive, built from a UTF-8 text file with one entry per line:
//
//   # a comment
//   1a2b3c4d=Translated text
//   5e6f7a8b="Text in quotes, with a line break\nand a tab\t"
//
// The key is eight hexadecimal digits, the translation follows the `=`
// (surrounding double quotes are optional and removed). The escapes \n \r
// \t \\ \" stay as written; a bare double quote, a tab and a backslash that
// would run into the closing quote are escaped, so the module reads the
// text back as given. Blank lines and lines starting with `#` are skipped.
//
// The block is the marker line and the entry lines as UTF-16LE, each line
// ending in CR LF, and a zero character that ends the text before the
// archive's bytes. Throws PackError naming the offending line.
std::string makeTranslationBlock(const std::string& utf8Text);

// Whether `bytes` hold the block marker in either encoding the module
// looks for (the code page's single bytes, or UTF-16LE).
bool containsTranslationMarker(const std::string& bytes);

// The module reads at most this much of a block.
inline constexpr size_t kMaxTranslationBlock = 524288;

}  // namespace vek::pack
