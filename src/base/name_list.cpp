/*
 * Packs strings into one character array and walks it with a single index, which adding leaves
 * alone, so a finished reader can continue with strings appended later.
 */
#include "base/name_list.h"

#include "base/wide_text.h"

namespace vek {

void NameList::add(const char16_t* s) {
  const size_t length = wideLength(s);
  const size_t at = text_.size();
  text_.grow(length + 1);
  for (size_t i = 0; i < length; i++) text_[at + i] = s[i];
  text_[at + length] = 0;
  count_++;
}

const char16_t* NameList::next() {
  if (position_ >= text_.size()) return nullptr;
  const char16_t* s = text_.data() + position_;
  // An empty string still advances by its terminator, so it differs from the end.
  position_ += wideLength(s) + 1;
  return s;
}

bool NameList::nextCopy(char16_t* buffer, size_t size) {
  const char16_t* s = next();
  copyBounded(buffer, s, size);
  return s != nullptr;
}

void NameList::clear() {
  text_.clear();
  count_ = 0;
  position_ = 0;
}

}  // namespace vek
