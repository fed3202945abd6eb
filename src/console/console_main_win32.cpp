// Entry of the console front-end on Windows.
#include <windows.h>

#include "app/library_search.h"
#include "console/console_run.h"

using namespace vek;

int wmain() {
  hardenLibrarySearch();
  return static_cast<int>(runConsole(reinterpret_cast<const char16_t*>(GetCommandLineW())));
}
