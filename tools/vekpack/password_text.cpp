#include "password_text.h"

#include "base/utf8.h"
#include "crypt/wipe_memory.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

// UTF-16 units of valid UTF-8: four-byte sequences become surrogate pairs.
size_t utf16Units(const std::string& text) {
  size_t units = 0;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

void checkPassword(const std::string& password) {
  if (password.empty()) throw UsageError("the password is empty");
  if (!utf8Decode(password.c_str(), nullptr, 0) || password.find('\0') != std::string::npos) {
    throw UsageError("the password is not UTF-8 text");
  }
  if (utf16Units(password) > kMaxPasswordUnits) {
    throw UsageError("the password is longer than " + std::to_string(kMaxPasswordUnits) +
                     " UTF-16 units, which is all that readers keep");
  }
}

std::string askPassword(const std::function<std::string(const std::string& prompt)>& ask) {
  std::string first = ask("Password: ");
  std::string second = ask("Password again: ");
  const bool same = first == second;
  wipeMemory(second.data(), second.size());
  if (!same) {
    wipeMemory(first.data(), first.size());
    throw UsageError("the two passwords differ");
  }
  checkPassword(first);
  return first;
}

}  // namespace vek::pack
