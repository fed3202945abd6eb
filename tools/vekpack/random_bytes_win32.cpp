#include <windows.h>
#include <bcrypt.h>

#include <string>

#include "pack_error.h"
#include "random_bytes.h"

namespace vek::pack {

void fillRandom(uint8_t* buffer, size_t length) {
  while (length > 0) {
    const ULONG piece = length > 0x10000000 ? 0x10000000 : static_cast<ULONG>(length);
    const NTSTATUS status = BCryptGenRandom(nullptr, buffer, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status != 0) {
      throw PackError("the random source failed (status " + std::to_string(static_cast<unsigned long>(status)) + ")");
    }
    buffer += piece;
    length -= piece;
  }
}

}  // namespace vek::pack
