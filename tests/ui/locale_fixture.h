#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/code_page.h"
#include "ui/locale_table.h"

namespace vek {

// Bit by bit, apart from the module's table-driven CRC-32.
inline uint32_t bitwiseCrc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline std::string ansiOf(const std::u16string& text) {
  std::string bytes(text.size() * 2 + 1, '\0');
  toNarrow(text.c_str(), bytes.data(), bytes.size());
  return bytes.c_str();
}

// The key of an entry: the CRC-32 of prefix and text in the ANSI code page.
inline std::u16string keyOf(const std::u16string& prefix, const std::u16string& text) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(bitwiseCrc32(ansiOf(prefix) + ansiOf(text))));
  return std::u16string(digits, digits + 8);
}

inline std::u16string stringKey(const std::u16string& text) { return keyOf(u"s", text); }

// One entry line; `value` is written as it stands in the file, escapes and all.
inline std::u16string entryLine(const std::u16string& key, const std::u16string& value) {
  return key + u"=\"" + value + u"\"\r\n";
}

inline const std::u16string kMarkerLine = u"***messages**\r\n";

inline std::string utf16le(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// A string-table text (TranslateString) as translate gives it.
inline std::u16string translated(const std::u16string& text, size_t size = 512) {
  std::u16string buffer(size, u'#');
  translate(text.c_str(), buffer.data(), size, TranslateString, nullptr);
  return buffer.c_str();
}

}  // namespace vek
