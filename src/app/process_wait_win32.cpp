/*
 * Polls the process handle in short steps, tending the thread's message queue between them.
 */
#include "app/process_wait.h"

#include <windows.h>

namespace vek {

void waitForProcess(ProcessHandle process) {
  HANDLE handle = reinterpret_cast<HANDLE>(process);
  // Only a timeout continues; a failed wait ends the loop too.
  while (WaitForSingleObject(handle, 10) == WAIT_TIMEOUT) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
  }
}

void closeProcess(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

}  // namespace vek
