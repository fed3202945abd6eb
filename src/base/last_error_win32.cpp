/*
 * Saves the thread's GetLastError value and sets it again on destruction.
 */
#include "base/last_error.h"

#include <windows.h>

namespace vek {

LastErrorGuard::LastErrorGuard() : saved_(GetLastError()) {}
LastErrorGuard::~LastErrorGuard() { SetLastError(saved_); }

}  // namespace vek
