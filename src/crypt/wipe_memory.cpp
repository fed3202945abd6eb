#include "crypt/wipe_memory.h"

namespace vek {

void wipeMemory(void* buffer, size_t length) {
  // Every store goes through a volatile lvalue, so none of them may be left
  // out, even when the buffer is released right after the call.
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(buffer);
  for (size_t i = 0; i < length; i++) {
    bytes[i] = 0;
  }
#if defined(__GNUC__)
  // Compiler barrier: the buffer's memory counts as read here, so the stores
  // stay even if this function is inlined into its caller (LTO).
  __asm__ __volatile__("" : : "r"(buffer) : "memory");
#endif
}

}  // namespace vek
