/*
 * Pins down the POSIX side of memory protection: the process id is getpid, and protectMemory gives
 * the same bytes as scrambleMemory in both directions.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "crypt/memory_protection.h"

namespace vek {

namespace {

TEST(ProtectMemoryPosix, ProcessIdIsGetpid) {
  EXPECT_EQ(currentProcessId(), static_cast<uint32_t>(getpid()));
}

TEST(ProtectMemoryPosix, IsTheScramblerOverTheWholeLength) {
  // No 16-byte rounding on POSIX: odd lengths are protected to the last byte.
  for (size_t length : {1u, 15u, 16u, 21u, 256u}) {
    std::vector<uint8_t> viaProtect(length);
    for (size_t i = 0; i < length; i++) {
      viaProtect[i] = static_cast<uint8_t>(i);
    }
    std::vector<uint8_t> viaScrambler = viaProtect;
    protectMemory(viaProtect.data(), length, true);
    scrambleMemory(viaScrambler.data(), length);
    EXPECT_EQ(viaProtect, viaScrambler) << "length " << length;
    // Scrambling is an XOR with a key that depends on process id and position, so a second pass
    // undoes the first and serves as reference for unprotecting too.
    protectMemory(viaProtect.data(), length, false);
    scrambleMemory(viaScrambler.data(), length);
    EXPECT_EQ(viaProtect, viaScrambler) << "length " << length;
  }
}

}  // namespace

}  // namespace vek
