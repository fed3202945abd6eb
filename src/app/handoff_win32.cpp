#include "app/handoff.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstring>
#include <memory>

#include "app/run_environment.h"
#include "app/sfx_state.h"
#include "base/case_compare.h"
#include "base/path_names.h"

namespace vek {

namespace {

DWORD parentProcessId() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

bool runsThisModule(HANDLE process) {
  wchar_t own[kPathSize];
  wchar_t other[kPathSize];
  DWORD otherLength = kPathSize;
  const DWORD ownLength = GetModuleFileNameW(nullptr, own, kPathSize);
  if (ownLength == 0 || ownLength >= kPathSize) return false;
  if (!QueryFullProcessImageNameW(process, 0, other, &otherLength)) return false;
  return compareNoCase(reinterpret_cast<char16_t*>(own), reinterpret_cast<char16_t*>(other)) == 0;
}

// The parent's own copy of the block, read from its memory: the same module
// keeps it at the same offset from its image.
bool readParentBlock(HANDLE process, HandoffBlock& block) {
  HMODULE parentImage;
  DWORD needed;
  if (!K32EnumProcessModules(process, &parentImage, sizeof parentImage, &needed) || needed == 0) return false;
  const auto ownImage = reinterpret_cast<const char*>(GetModuleHandleW(nullptr));
  const auto offset = reinterpret_cast<const char*>(&sfx.handoff) - ownImage;
  const void* address = reinterpret_cast<const char*>(parentImage) + offset;
  SIZE_T read = 0;
  return ReadProcessMemory(process, address, &block, sizeof block, &read) && read == sizeof block;
}

// Any process of the user can make a section of this name before the
// parent does; the parent then leaves it alone. So the block counts only
// when the process that started this copy runs this module and holds the
// very same block.
bool fromOwnParent(const HandoffBlock& shared) {
  const DWORD parentId = parentProcessId();
  if (parentId == 0) return false;
  HANDLE parent = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                              parentId);
  if (parent == nullptr) return false;
  auto held = std::make_unique<HandoffBlock>();
  const bool same = runsThisModule(parent) && readParentBlock(parent, *held) &&
                    std::memcmp(&held->alignment, &shared.alignment, sizeof(HandoffBlock) - 1) == 0;
  CloseHandle(parent);
  return same;
}

}  // namespace

void receiveHandoff() {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, reinterpret_cast<const wchar_t*>(kHandoffMappingName));
  if (!mapping) return;
  auto* view = static_cast<HandoffBlock*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HandoffBlock)));
  if (view) {
    auto shared = std::make_unique<HandoffBlock>();
    std::memcpy(shared.get(), view, sizeof(HandoffBlock));
    if (fromOwnParent(*shared)) {
      std::memcpy(&sfx.handoff, shared.get(), sizeof(HandoffBlock));
      static_cast<volatile uint8_t&>(view->handshake) = 1;
      // Another process wrote these texts; never rely on their terminators.
      sfx.handoff.parentCommandLine[8191] = 0;
      sfx.handoff.startupFolder[2047] = 0;
      sfx.handoff.programsFolder[2047] = 0;
      sfx.handoff.desktopFolder[2047] = 0;
      publishCommandLine(sfx.handoff.parentCommandLine);
    }
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
}

}  // namespace vek
