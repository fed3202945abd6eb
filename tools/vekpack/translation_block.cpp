/*
 * Builds the translation block from text and can look for its marker in other bytes. The text is
 * cut into lines; each entry has its key checked and lowercased and its value escaped and
 * requoted, and is then converted to UTF-16LE and appended. Failures in a line carry its number,
 * counted from 1, and the size limit is checked once the block is complete.
 */
#include "translation_block.h"

#include <cstdint>

#include "base/utf8.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

constexpr char kMarker[] = "***messages**";

[[noreturn]] void failAt(size_t line, const std::string& reason) {
  throw PackError("translation file line " + std::to_string(line) + ": " + reason);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string escapedText(const std::string& text, size_t line) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    if (c == '\0') failAt(line, "a zero character would end the block");
    if (c == '\\') {
      const bool last = i + 1 == text.size();
      if (!last && std::string("nrt\\\"").find(text[i + 1]) != std::string::npos) {
        // Both characters are taken at once. Otherwise the quote in \" would be seen again as a
        // bare one and escaped twice.
        out += text.substr(i, 2);
        i++;
      } else {
        // Alone it stays a backslash, except just before the closing quote.
        out += last ? "\\\\" : "\\";
      }
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

std::string entryLine(const std::string& line, size_t number) {
  const size_t equals = line.find('=');
  // This one test also covers a missing '=' and a key that is too short or too long.
  if (equals != 8) failAt(number, "expected eight hexadecimal digits and '='");
  std::string key = line.substr(0, 8);
  for (char& c : key) {
    if (!isHexDigit(c)) failAt(number, "the key '" + line.substr(0, 8) + "' is not hexadecimal");
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  std::string text = line.substr(9);
  // The size test keeps a lone quote from counting as both opening and closing; it stays in the
  // text and is escaped.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return key + "=\"" + escapedText(text, number) + "\"";
}

void appendUtf16le(std::string& block, const std::string& utf8, size_t line) {
  std::u16string wide(utf8.size() + 1, u'\0');
  if (!utf8Decode(utf8.c_str(), wide.data(), wide.size())) failAt(line, "not valid UTF-8");
  // Copying stops at the first zero unit, so a zero character in a value has to be refused
  // earlier, in escapedText.
  for (const char16_t* p = wide.c_str(); *p != 0; p++) {
    // Low byte first: U+20AC is appended as AC 20.
    block += static_cast<char>(*p & 0xFF);
    block += static_cast<char>(*p >> 8);
  }
}

}  // namespace

std::string makeTranslationBlock(const std::string& utf8Text) {
  std::string text = utf8Text;
  // A byte order mark left in place would push the first '=' from position 8 to 11 and hide a
  // leading '#'.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::string block;
  appendUtf16le(block, std::string(kMarker) + "\r\n", 0);
  size_t number = 0;
  size_t start = 0;
  // With `<=`, text ending in a line break yields one last empty line, which is skipped; start
  // then passes the size and the loop ends.
  while (start <= text.size()) {
    // Every CR and every LF ends a line, as in the block itself.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // CR LF counts as one line break, so reported numbers match those an editor shows.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') end++;
    start = end + 1;
    number++;
    if (line.empty() || line[0] == '#') continue;
    appendUtf16le(block, entryLine(line, number) + "\r\n", number);
  }
  block.append(2, '\0');
  // The size counts the marker line and the closing zero as well as the entries.
  if (block.size() > kMaxTranslationBlock) {
    throw PackError("the translation block would take " + std::to_string(block.size()) +
                    " bytes; the module reads at most " + std::to_string(kMaxTranslationBlock));
  }
  return block;
}

bool containsTranslationMarker(const std::string& bytes) {
  const std::string narrow = kMarker;
  std::string wide;
  for (char c : narrow) {
    wide += c;
    wide += '\0';
  }
  return bytes.find(narrow) != std::string::npos || bytes.find(wide) != std::string::npos;
}

}  // namespace vek::pack
