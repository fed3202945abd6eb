#include <windows.h>

#include "base/error_state.h"
#include "crypt/memory_protection.h"

namespace vek {

namespace {

// CryptProtectMemory and CryptUnprotectMemory share this signature.
using CryptMemoryFunction = BOOL(WINAPI*)(LPVOID data, DWORD size, DWORD flags);

constexpr DWORD kSameProcess = 0;  // CRYPTPROTECTMEMORY_SAME_PROCESS
constexpr size_t kBlockSize = 16;  // CRYPTPROTECTMEMORY_BLOCK_SIZE

// The process-wide access to "Crypt32.dll": filled on the first protect or
// unprotect call (tried once; whatever is missing stays missing) and released
// at process exit by the destructor. Constant-initialised, so it is usable
// from other static constructors whatever the order of initialisation.
class CryptMemoryAccess {
 public:
  constexpr CryptMemoryAccess() = default;
  CryptMemoryAccess(const CryptMemoryAccess&) = delete;
  CryptMemoryAccess& operator=(const CryptMemoryAccess&) = delete;

  ~CryptMemoryAccess() {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
    // A protect call from a later static destructor falls back to the
    // scrambler instead of calling into a released library.
    module_ = nullptr;
    protect_ = nullptr;
    unprotect_ = nullptr;
  }

  CryptMemoryFunction function(bool protect) {
    if (!loaded_) {
      load();
    }
    return protect ? protect_ : unprotect_;
  }

 private:
  void load() {
    loaded_ = true;
    module_ = LoadLibraryW(L"Crypt32.dll");
    if (module_ != nullptr) {
      protect_ = lookUp("CryptProtectMemory");
      unprotect_ = lookUp("CryptUnprotectMemory");
    }
  }

  CryptMemoryFunction lookUp(const char* name) {
    // Through void (*)() (which matches every function type) to keep
    // -Wcast-function-type quiet.
    return reinterpret_cast<CryptMemoryFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

  HMODULE module_ = nullptr;
  CryptMemoryFunction protect_ = nullptr;
  CryptMemoryFunction unprotect_ = nullptr;
  bool loaded_ = false;
};

constinit CryptMemoryAccess cryptMemoryAccess;

}  // namespace

uint32_t currentProcessId() { return static_cast<uint32_t>(GetCurrentProcessId()); }

void protectMemory(void* buffer, size_t length, bool protect) {
  const CryptMemoryFunction function = cryptMemoryAccess.function(protect);
  if (function == nullptr) {
    scrambleMemory(buffer, length);
    return;
  }
  // The functions work in whole 16-byte blocks; the bytes beyond the last
  // whole block stay as they are. Nothing to do for a buffer without one.
  const size_t blocks = length - length % kBlockSize;
  if (blocks == 0) {
    return;
  }
  if (!function(buffer, static_cast<DWORD>(blocks), kSameProcess)) {
    printMessage(protect ? u"CryptProtectMemory failed" : u"CryptUnprotectMemory failed");
    raiseError(ExitFatalError);
  }
}

}  // namespace vek
