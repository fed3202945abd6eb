#pragma once
#include <cstddef>

#include "base/grow_array.h"

namespace vek {

// An ordered list of wide strings kept back to back, each with its
// terminator, plus a read position.
class NameList {
 public:
  // Appends a copy of s (an absent s adds an empty string).
  void add(const char16_t* s);
  void rewind() { position_ = 0; }
  // The string at the read position, then moves past it; null at the end.
  // The pointer stays valid until the list is changed.
  const char16_t* next();
  // next() copied into a buffer; false at the end.
  bool nextCopy(char16_t* buffer, size_t size);
  size_t count() const { return count_; }
  void clear();

 private:
  GrowArray<char16_t> text_;
  size_t count_ = 0;
  size_t position_ = 0;
};

}  // namespace vek
