#include <windows.h>

#include "console/interrupt.h"

namespace vek {

namespace {

volatile LONG pressed = 0;

// Runs on a thread of its own: only the flag is touched here.
BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The second press goes on to the default handler, which ends the program.
  return InterlockedExchange(&pressed, 1) == 0;
}

}  // namespace

void catchInterrupt() { SetConsoleCtrlHandler(onControl, TRUE); }

bool interrupted() { return InterlockedCompareExchange(&pressed, 0, 0) != 0; }

}  // namespace vek
