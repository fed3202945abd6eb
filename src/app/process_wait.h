#pragma once
#include <cstdint>

namespace vek {

// A started program: a process handle on Windows, a process id elsewhere;
// 0 means none.
using ProcessHandle = intptr_t;

// Blocks until the process ends. On Windows it drops one queued window
// message per 10 ms step, so the queue never fills while the window waits.
void waitForProcess(ProcessHandle process);
// Releases the handle (Windows); nothing to do elsewhere.
void closeProcess(ProcessHandle process);

}  // namespace vek
