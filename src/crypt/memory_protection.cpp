/*
 * XORs each byte with a mask made from the process id and its position, modulo 256.
 */
#include "crypt/memory_protection.h"

namespace vek {

void scrambleMemory(void* buffer, size_t length) {
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  const uint32_t processId = currentProcessId();
  for (size_t i = 0; i < length; i++) {
    bytes[i] ^= static_cast<uint8_t>(processId + i + kScrambleAddend);
  }
}

}  // namespace vek
