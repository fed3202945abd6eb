#include "base/last_error.h"

#include <windows.h>

LastErrorGuard::LastErrorGuard() : saved_(GetLastError()) {}
LastErrorGuard::~LastErrorGuard() { SetLastError(saved_); }
