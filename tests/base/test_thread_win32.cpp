#include "test_thread.h"

#include <windows.h>

uint64_t currentThreadId() { return GetCurrentThreadId(); }

void yieldThread() { SwitchToThread(); }
