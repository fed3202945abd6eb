/*
 * Implements the thread helpers for tests with direct Win32 calls.
 */
#include "test_thread.h"

#include <windows.h>

namespace vek {

uint64_t currentThreadId() { return GetCurrentThreadId(); }

void yieldThread() { SwitchToThread(); }

}  // namespace vek
