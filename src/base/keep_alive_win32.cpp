#include "base/keep_alive.h"

#include <windows.h>

namespace vek {

// Without ES_CONTINUOUS this only resets the idle timer once; each check
// during a long run resets it again.
void keepSystemAwake() { SetThreadExecutionState(ES_SYSTEM_REQUIRED); }

}  // namespace vek
