/*
 * Keeps one translation block in memory and looks texts up in it by a checksum. Loading finds the
 * block in a file, installs the string translator and then settles the layout direction, which is
 * itself a lookup and so needs the text in place. A lookup hashes a kind and context prefix
 * together with the untranslated text, scans the lines for that key and copies the quoted value,
 * or falls back to the given text. All functions share the one global table, without locking.
 */
#include "ui/locale_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "base/decimal_text.h"
#include "base/format_text.h"
#include "base/module_path.h"
#include "base/path_names.h"
#include "base/text_by_id.h"
#include "base/wide_text.h"
#include "crypt/crc32.h"
#include "io/disk_file.h"
#include "ui/locale_block.h"
#include "ui/rtl_dialog.h"

namespace vek {

namespace {

constexpr size_t kKeyLength = 8;
constexpr size_t kKeyPartSize = 4096;  // bytes of each hashed part, terminator included
// On the last line nothing but the end of the text stops a value.
constexpr size_t kLastLineLimit = 255;
constexpr size_t kDirectionSize = 16;

struct LocaleTable {
  char16_t* text = nullptr;
  size_t length = 0;
  bool rtl = false;

  ~LocaleTable() { std::free(text); }
};

LocaleTable table;

// CRC-32 of the prefix and the text, both in the ANSI code page, as eight
// lower-case hexadecimal digits.
void makeKey(const char16_t* prefix, const char16_t* text, char16_t* key) {
  char bytes[kKeyPartSize];
  uint32_t crc = 0xFFFFFFFF;
  toNarrow(prefix, bytes, sizeof bytes);
  // The second update continues from this value, so the key is that of the joined bytes: text
  // "Yes" in dialog "ASK" is hashed as "$ASKYes".
  crc = crc32Update(crc, bytes, std::strlen(bytes));
  toNarrow(text, bytes, sizeof bytes);
  crc = crc32Update(crc, bytes, std::strlen(bytes));
  formatText(key, kKeyLength + 1, u"%08x", ~crc);
}

// The text after the opening quote of the entry for `key`, or null.
const char16_t* findEntry(const char16_t* key) {
  const char16_t* line = table.text;
  while (*line != 0) {
    while (*line == kLineSeparator) line++;
    size_t i = 0;
    while (i < kKeyLength && line[i] == key[i]) i++;
    // A line matches as eight digits, then =" and the value; the result skips those ten
    // characters. A shorter line fails at its separator or terminator, so nothing past the end is
    // read.
    if (i == kKeyLength && line[i] == u'=' && line[i + 1] == u'"') return line + kKeyLength + 2;
    while (*line != 0 && *line != kLineSeparator) line++;
  }
  return nullptr;
}

// Copies the value up to its line's end, cut to size - 1, then drops the
// last double quote copied, which normally is the closing one.
void copyValue(const char16_t* value, char16_t* buffer, size_t size) {
  size_t length = 0;
  while (value[length] != 0 && value[length] != kLineSeparator) length++;
  if (value[length] == 0 && length > kLastLineLimit) length = kLastLineLimit;
  if (length > size - 1) length = size - 1;
  size_t lastQuote = length;
  for (size_t i = 0; i < length; i++) {
    buffer[i] = value[i];
    if (value[i] == u'"') lastQuote = i;
  }
  buffer[length] = 0;
  if (lastQuote < length) {
    // Moves the rest, terminator included, one place left: Say "Hi" now" becomes Say "Hi" now.
    for (size_t i = lastQuote; i < length; i++) buffer[i] = buffer[i + 1];
  }
}

void translateStringInPlace(char16_t* buffer, size_t size) {
  translate(buffer, buffer, size, TranslateString, nullptr);
}

bool blockAsksForRtl() {
  char16_t direction[kDirectionSize];
  translate(u"LTR", direction, kDirectionSize, TranslateDialog, u"LTR");
  // Only exactly "RTL" counts; without an entry the lookup returns its own "LTR".
  return wideLength(direction) == 3 && direction[0] == u'R' && direction[1] == u'T' &&
         direction[2] == u'L';
}

}  // namespace

void loadLocaleTable(const char16_t* fileName) {
  unloadLocaleTable();
  char16_t path[kPathSize];
  if (fileNamePart(fileName) == fileName) {
    readModulePath(path, kPathSize);
    replaceFileName(path, fileName, kPathSize);
  } else {
    copyBounded(path, fileName, kPathSize);
  }
  DiskFile file;
  file.setReportErrors(false);
  LocaleBlockStart start;
  if (file.open(path, kOpenShareWrite) && findLocaleBlock(file, &start)) {
    table.text = readLocaleBlock(file, start, &table.length);
  }
  if (table.text != nullptr) setStringTranslator(translateStringInPlace);
  // Must follow the loading, since blockAsksForRtl searches the table.
  table.rtl = moduleHasRtlDialog() || blockAsksForRtl();
}

void translate(const char16_t* text, char16_t* buffer, size_t size, TranslationKind kind,
               const char16_t* context) {
  // copyValue computes size - 1, which would wrap around for a zero size.
  if (size == 0) return;
  const char16_t* value = nullptr;
  if (table.text != nullptr) {
    char16_t prefix[kKeyPartSize] = {kind, 0};
    if (kind == TranslateDialog && context != nullptr) appendBounded(prefix, context, kKeyPartSize);
    char16_t key[kKeyLength + 1];
    makeKey(prefix, text, key);
    // The key is complete before the buffer is written, which is what lets text and buffer be the
    // same.
    value = findEntry(key);
  }
  if (value != nullptr) {
    copyValue(value, buffer, size);
  } else if (text != buffer) {
    copyBounded(buffer, text, size);
  }
}

void dialogSizeFactors(const char16_t* dialogName, int* x, int* y) {
  char16_t value[64];
  // With the value "120*100" the star is at index 3, so x is read from the start and y from index
  // 4.
  translate(u"", value, 64, TranslateDialog, dialogName);
  *x = 100;
  *y = 100;
  for (const char16_t* p = value; *p != 0; p++) {
    if (*p == u'*') {
      *x = static_cast<int>(parseInt64(value));
      *y = static_cast<int>(parseInt64(p + 1));
      return;
    }
  }
}

bool localeIsRtl() { return table.rtl; }

void unloadLocaleTable() {
  setStringTranslator(nullptr);
  std::free(table.text);
  // Cleared so that neither a later unload nor the table's destructor frees the text twice.
  table.text = nullptr;
  table.length = 0;
  table.rtl = false;
}

}  // namespace vek
