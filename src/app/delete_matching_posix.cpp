#include <cstdio>

#include "app/delete_matching.h"
#include "io/native_posix.h"

namespace vek {

bool moveFile(const char16_t* from, const char16_t* to) {
  PosixName fromName(from);
  PosixName toName(to);
  return fromName.ok() && toName.ok() && std::rename(fromName.text(), toName.text()) == 0;
}

// No deletion at restart here: the moved file stays.
void deleteAtRestart(const char16_t*) {}

}  // namespace vek
