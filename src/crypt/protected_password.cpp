#include "crypt/protected_password.h"

#include <cstring>

#include "crypt/memory_protection.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

// Wipes a local plain-text buffer on every way out of a scope, including a
// raised protection failure.
class WipeOnExit {
 public:
  WipeOnExit(void* buffer, size_t length) : buffer_(buffer), length_(length) {}
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;
  ~WipeOnExit() { wipeMemory(buffer_, length_); }

 private:
  void* buffer_;
  size_t length_;
};

}  // namespace

ProtectedPassword::ProtectedPassword() : present_(false) {
  std::memset(store_, 0, sizeof(store_));
}

ProtectedPassword::~ProtectedPassword() { clear(); }

void ProtectedPassword::setText(const char16_t* text) {
  // Zero-fill first: with the self-inverse scrambler, protecting the old
  // (protected) bytes behind a shorter text again would put them back in plain.
  wipeMemory(store_, sizeof(store_));
  if (text == nullptr || text[0] == 0) {
    present_ = false;
    return;
  }
  size_t length = 0;
  while (length < kCapacity && text[length] != 0) {
    length++;
  }
  const size_t count = length < kCapacity ? length + 1 : kCapacity;
  std::memcpy(store_, text, count * sizeof(char16_t));
  present_ = true;
  try {
    protectMemory(store_, sizeof(store_), true);
  } catch (...) {
    // Never leave the plain text in the store.
    clear();
    throw;
  }
}

void ProtectedPassword::getText(char16_t* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) {
    return;
  }
  if (!present_) {
    buffer[0] = 0;
    return;
  }
  if (size >= kCapacity) {
    // The whole store fits: unprotect its copy in the caller's buffer. The
    // text ends at position 127 at the latest; characters of a larger buffer
    // beyond the store are neither read nor written.
    std::memcpy(buffer, store_, sizeof(store_));
    protectMemory(buffer, sizeof(store_), false);
    buffer[kCapacity - 1] = 0;
    return;
  }
  // A smaller buffer: the protection works on the whole 256-byte store (its
  // 16-byte blocks), so unprotect a full copy locally, hand out the part that
  // fits and wipe the copy.
  char16_t plain[kCapacity];
  WipeOnExit wipePlain(plain, sizeof(plain));
  std::memcpy(plain, store_, sizeof(store_));
  protectMemory(plain, sizeof(plain), false);
  std::memcpy(buffer, plain, (size - 1) * sizeof(char16_t));
  buffer[size - 1] = 0;
}

bool ProtectedPassword::equals(const ProtectedPassword& other) const {
  char16_t mine[kCapacity];
  char16_t theirs[kCapacity];
  WipeOnExit wipeMine(mine, sizeof(mine));
  WipeOnExit wipeTheirs(theirs, sizeof(theirs));
  getText(mine, kCapacity);
  other.getText(theirs, kCapacity);
  for (size_t i = 0; i < kCapacity; i++) {
    if (mine[i] != theirs[i]) {
      return false;
    }
    if (mine[i] == 0) {
      return true;
    }
  }
  return true;
}

void ProtectedPassword::clear() {
  present_ = false;
  wipeMemory(store_, sizeof(store_));
}

}  // namespace vek
