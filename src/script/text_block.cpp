/*
 * Collects the lines a script gives for one text into a single buffer that the caller owns, moving
 * the caller's cursor on as readScriptLine hands out each line.
 */
#include "script/text_block.h"

#include <cstdlib>

#include "base/error_state.h"
#include "base/wide_text.h"
#include "script/script_line.h"

namespace vek {

namespace {

// Lines are read as the script's own lines are.
constexpr size_t kLineSize = 4096;

}  // namespace

char16_t* readTextBlock(const char16_t*& cursor) {
  auto* text = static_cast<char16_t*>(std::malloc(kTextBlockSize * sizeof(char16_t)));
  if (text == nullptr) failOutOfMemory();
  size_t length = 0;
  char16_t line[kLineSize];
  ScriptLineInfo info;
  while (const char16_t* next = readScriptLine(cursor, line, nullptr, kLineSize, info)) {
    cursor = next;
    if (length == 0 && line[0] == u'{') continue;
    if (line[0] == u'}') break;
    const size_t lineLength = wideLength(line);
    // At most 65531 characters pass here; CR LF and the terminator then end at 65534, inside the
    // 65536 allocated.
    if (length + lineLength > kTextBlockLimit) break;
    for (size_t i = 0; i < lineLength; ++i) text[length++] = line[i];
    // A cut piece keeps its trailing spaces, because the next piece continues the same line.
    if (info.cut) continue;
    while (length > 0 && text[length - 1] == u' ') --length;
    text[length++] = u'\r';
    text[length++] = u'\n';
  }
  text[length] = 0;
  return text;
}

}  // namespace vek
