/*
 * Loads a text into the next of eight static buffers, then lets the installed translator rewrite
 * it in place, within the same 512 characters.
 */
#include "base/text_by_id.h"

#include "base/string_table.h"

namespace vek {

namespace {

constexpr size_t kBufferCount = 8;
constexpr size_t kBufferSize = 512;

char16_t buffers[kBufferCount][kBufferSize];
size_t nextBuffer = 0;
StringTranslator translator = nullptr;

}  // namespace

const char16_t* textById(uint32_t id) {
  char16_t* buffer = buffers[nextBuffer];
  nextBuffer = (nextBuffer + 1) % kBufferCount;
  loadStringTableText(id, buffer, kBufferSize);
  // Runs even when the table gave an empty text.
  if (translator != nullptr) translator(buffer, kBufferSize);
  return buffer;
}

void setStringTranslator(StringTranslator newTranslator) { translator = newTranslator; }

}  // namespace vek
