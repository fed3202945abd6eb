#include "test_thread.h"

#include <sched.h>
#include <unistd.h>

namespace vek {

// The kernel's id, not pthread_self: a thread started after another ended
// may get the ended thread's pthread_t, which would hide a recreated thread.
uint64_t currentThreadId() { return static_cast<uint64_t>(gettid()); }

void yieldThread() { sched_yield(); }

}  // namespace vek
