/*
 * Translates the console's own texts into a ring of static buffers, so that callers free nothing
 * and can hold a few results at once.
 */
#include "console/console_text.h"

#include <cstddef>

#include "ui/locale_table.h"

namespace vek {

namespace {

constexpr size_t kBufferCount = 4;
constexpr size_t kBufferSize = 512;

char16_t buffers[kBufferCount][kBufferSize];
size_t nextBuffer = 0;

}  // namespace

const char16_t* consoleText(const char16_t* english) {
  char16_t* buffer = buffers[nextBuffer];
  // From index 3, (3 + 1) % 4 gives 0, so the fifth call overwrites the first result.
  nextBuffer = (nextBuffer + 1) % kBufferCount;
  translate(english, buffer, kBufferSize, TranslateString, nullptr);
  return buffer;
}

}  // namespace vek
