#pragma once

namespace vek {

// Called by long operations on the owning thread between steps: lets the user
// interface handle one pending message, raises ExitUserBreak once the user
// has cancelled, and keeps the system from going to sleep meanwhile.
void keepAliveCheck();

// Platform seam: resets the system's idle timer where there is one.
void keepSystemAwake();

}  // namespace vek
