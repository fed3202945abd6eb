/*
 * Compares protectMemory on Windows with the system's own CryptProtectMemory, which the tests look
 * up themselves at run time. Where the functions are absent the comparisons are skipped. Only
 * whole 16-byte blocks are protected, so the tests also check that a shorter tail or buffer keeps
 * its plain bytes.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "crypt/memory_protection.h"

namespace vek {

namespace {

using CryptMemoryFunction = BOOL(WINAPI*)(LPVOID data, DWORD size, DWORD flags);

// The test's own look-up of the system functions, to compare against.
CryptMemoryFunction systemFunction(const char* name) {
  HMODULE module = LoadLibraryW(L"Crypt32.dll");
  if (module == nullptr) {
    return nullptr;
  }
  // The step through void (*)() avoids compiler warnings about casting between unlike function
  // types. The result is null when the library lacks the name.
  return reinterpret_cast<CryptMemoryFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool runsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this name and the Windows one does not.
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::vector<uint8_t> pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; i++) {
    bytes[i] = static_cast<uint8_t>(i * 13 + 5);
  }
  return bytes;
}

TEST(ProtectMemoryWin32, ProcessIdIsGetCurrentProcessId) {
  EXPECT_EQ(currentProcessId(), static_cast<uint32_t>(GetCurrentProcessId()));
}

TEST(ProtectMemoryWin32, UsesCryptProtectMemoryOnWholeBlocks) {
  const CryptMemoryFunction protect = systemFunction("CryptProtectMemory");
  const CryptMemoryFunction unprotect = systemFunction("CryptUnprotectMemory");
  if (protect == nullptr || unprotect == nullptr) {
    GTEST_SKIP() << "Crypt32.dll has no CryptProtectMemory/CryptUnprotectMemory here";
  }
  // 40 bytes: two whole blocks are protected, the last 8 bytes stay plain.
  const std::vector<uint8_t> plain = pattern(40);
  std::vector<uint8_t> viaModule = plain;
  std::vector<uint8_t> viaSystem = plain;
  protectMemory(viaModule.data(), viaModule.size(), true);
  // The system call needs a size that is a multiple of 16, so 40 is rounded down to 32. Flag 0 is
  // the same-process mode; the buffers can only agree if protectMemory uses it too.
  ASSERT_TRUE(protect(viaSystem.data(), 32, 0));
  EXPECT_EQ(viaModule, viaSystem);
  for (size_t i = 32; i < plain.size(); i++) {
    EXPECT_EQ(viaModule[i], plain[i]) << "byte " << i;
  }
  if (!runsUnderWine()) {
    // Wine's CryptProtectMemory is a stub that leaves the data as it is.
    EXPECT_NE(std::vector<uint8_t>(viaModule.begin(), viaModule.begin() + 32),
              std::vector<uint8_t>(plain.begin(), plain.begin() + 32));
  }
  protectMemory(viaModule.data(), viaModule.size(), false);
  EXPECT_EQ(viaModule, plain);
}

TEST(ProtectMemoryWin32, BufferShorterThanABlockStaysAsItIs) {
  if (systemFunction("CryptProtectMemory") == nullptr) {
    GTEST_SKIP() << "Crypt32.dll has no CryptProtectMemory here";
  }
  // 15 bytes hold no whole block, so there is nothing to protect. On POSIX the same length is
  // scrambled to the last byte.
  const std::vector<uint8_t> plain = pattern(15);
  std::vector<uint8_t> bytes = plain;
  protectMemory(bytes.data(), bytes.size(), true);
  EXPECT_EQ(bytes, plain);
}

}  // namespace

}  // namespace vek
