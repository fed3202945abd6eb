/*
 * Tests a text by decoding it to UTF-16, the form in which its length is limited.
 */
#include "stored_text.h"

#include "archive_format.h"
#include "base/utf8.h"

namespace vek::pack {

const char* storedTextProblem(const std::string& utf8) {
  // UTF-16 never needs more units than UTF-8 has bytes; the extra one is for the terminator.
  std::u16string wide(utf8.size() + 1, u'\0');
  if (!utf8Decode(utf8.c_str(), wide.data(), wide.size())) return "is not valid UTF-8";
  if (std::char_traits<char16_t>::length(wide.c_str()) > kMaxNameUnits) return "is longer than the format allows";
  return nullptr;
}

}  // namespace vek::pack
