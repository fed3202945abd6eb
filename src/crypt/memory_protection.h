#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// In-place protection of secrets in process memory.
//
// On Windows the buffer's length rounded down to a multiple of 16 is passed to
// CryptProtectMemory / CryptUnprotectMemory of "Crypt32.dll" (loaded once, on
// the first call) with CRYPTPROTECTMEMORY_SAME_PROCESS; the bytes beyond that
// are left as they are. A failing call prints "CryptProtectMemory failed"
// (or "CryptUnprotectMemory failed") and raises ExitFatalError. When the
// needed function is missing, and always on POSIX, the whole buffer goes
// through scrambleMemory instead. Protected data is bound to the process.
void protectMemory(void* buffer, size_t length, bool protect);

// The fallback scrambler: byte i of the whole buffer is XORed with the low
// 8 bits of (currentProcessId() + i + kScrambleAddend). Applying it twice
// restores the buffer, so it both protects and unprotects.
void scrambleMemory(void* buffer, size_t length);
inline constexpr uint8_t kScrambleAddend = 0x4B;

// Platform seam: the id of the running process (GetCurrentProcessId on
// Windows, getpid on POSIX).
uint32_t currentProcessId();

}  // namespace vek
