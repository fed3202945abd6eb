// Treats the input as a description or licence text (UTF-16LE) and gives
// it to the HTML helpers as the viewer would: the test for HTML, the
// document for a browser, and the plain-text rendering for a window
// without one, which must be no longer than its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_inputs.h"
#include "fuzz_support.h"
#include "ui/html_text.h"

using namespace vek;

void vek::fuzzHtmlTextInput(const uint8_t* data, size_t size) {
  const std::u16string text = wideInput(data, size);
  const size_t inputLength = std::char_traits<char16_t>::length(text.c_str());
  looksLikeHtml(text.c_str());
  if (char16_t* document = buildHtmlDocument(text.c_str())) {
    // Read whole, so that an unterminated document shows.
    volatile size_t length = std::char_traits<char16_t>::length(document);
    (void)length;
    std::free(document);
  }
  if (char16_t* plain = htmlToPlainText(text.c_str())) {
    if (std::char_traits<char16_t>::length(plain) > inputLength) std::abort();
    std::free(plain);
  }
}
