#include "app/handoff.h"

#include <windows.h>

#include <cstring>

#include "app/run_environment.h"
#include "app/sfx_state.h"

namespace vek {

void receiveHandoff() {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE,
                                    reinterpret_cast<const wchar_t*>(kHandoffMappingName));
  if (!mapping) return;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HandoffBlock));
  if (view) {
    std::memcpy(&sfx.handoff, view, sizeof(HandoffBlock));
    static_cast<volatile uint8_t*>(view)[0] = 1;
    // Another process wrote these texts; never rely on their terminators.
    sfx.handoff.parentCommandLine[8191] = 0;
    sfx.handoff.startupFolder[2047] = 0;
    sfx.handoff.programsFolder[2047] = 0;
    sfx.handoff.desktopFolder[2047] = 0;
    publishCommandLine(sfx.handoff.parentCommandLine);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
}

}  // namespace vek
