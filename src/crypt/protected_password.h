#pragma once
#include <cstddef>

namespace vek {

// A password held in process memory only in protected form.
// The plain text exists only in buffers that the caller passes to getText
// and wipes (wipeMemory) when done with them.
class ProtectedPassword {
 public:
  // Store size in characters: at most 127 characters and the terminator.
  static constexpr size_t kCapacity = 128;

  // No password: the present flag is false and the store holds zero bytes.
  ProtectedPassword();
  // Copies take the protected bytes and the flag; nothing is unprotected.
  ProtectedPassword(const ProtectedPassword& other) = default;
  ProtectedPassword& operator=(const ProtectedPassword& other) = default;
  // Wipes the store.
  ~ProtectedPassword();

  // An empty (or null) text clears the password. Otherwise the text with its
  // terminator, cut at 128 characters, is stored and the whole store is
  // protected; a text of 128 or more characters reads back as its first 127.
  void setText(const char16_t* text);
  // Unprotects the password into `buffer` of `size` characters and
  // terminates it; the text is cut at size - 1 characters. Without a
  // password the buffer becomes empty. Nothing is written when size is 0.
  void getText(char16_t* buffer, size_t size) const;
  // Exact comparison of the two plain texts (letter case significant); the
  // temporary plain copies are wiped.
  bool equals(const ProtectedPassword& other) const;
  // Clears the present flag and wipes the store.
  void clear();
  bool isSet() const { return present_; }

 private:
  char16_t store_[kCapacity];
  bool present_;
};

}  // namespace vek
