#include "wide_path.h"

#include "base/utf8.h"
#include "pack_error.h"

namespace vek::pack {

std::u16string widePath(const std::string& utf8) {
  // A UTF-16 form never has more units than the UTF-8 form has bytes.
  std::u16string wide(utf8.size() + 1, u'\0');
  if (!utf8Decode(utf8.c_str(), wide.data(), wide.size())) {
    throw PackError("'" + utf8 + "' is not valid UTF-8");
  }
  wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  return wide;
}

std::string utf8Path(const char16_t* wide, size_t length) {
  const std::u16string terminated(wide, length);
  std::string utf8(3 * length + 1, '\0');
  utf8Encode(terminated.c_str(), utf8.data(), utf8.size());
  utf8.resize(std::char_traits<char>::length(utf8.c_str()));
  return utf8;
}

}  // namespace vek::pack
